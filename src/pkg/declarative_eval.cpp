/*
 * Turns a declarative package into the addons, relations and notices for one instance. It starts
 * from the package's own relations, adds those of the conditional rules that hold, then goes
 * through the addons and picks a version of each. The choice filters versions by their conditions,
 * ranks them by how narrowly they name loaders, and then takes a preferred or the newest release.
 * If nothing fits, it is repeated without the requested releases, and after that the package fails
 * unless the addon is optional. A forced request skips the conditions of versions and the second
 * attempt.
 */
#include "pkg/declarative_eval.h"

#include "base/error.h"
#include "base/lists.h"
#include "base/text.h"

#include <algorithm>
#include <unordered_map>

namespace zorv::pkg {
namespace {

using Version = DeclarativeAddonVersion;
using Texts = std::span<const std::string>;

bool has(Texts texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

bool overlap(Texts first, Texts second) {
    return std::ranges::find_first_of(first, second) != first.end();
}

template <class List, class Test>
bool absent_or_any(const std::optional<List>& list, Test test) {
    // An absent list sets no condition, while one that is present but empty cannot be met, as
    // any_of is false for an empty range.
    return !list || std::ranges::any_of(*list, test);
}

template <class T>
bool absent_or_names(const std::optional<DeserListOrSingle<T>>& list, T value) {
    return absent_or_any(list, [&](T entry) { return entry == value; });
}

/// Every condition but that on content versions.
bool fits_instance(const DeclarativeConditionSet& set, const EvalParameters& parameters) {
    const EvalConstants& constants = *parameters.constants;
    const auto is_enabled = [&](const std::string& feature) { return has(parameters.features, feature); };
    const auto fits_loader = [&](const LoaderMatch& loader) { return loader.matches(constants.loader); };
    const auto fits_game = [&](const VersionPattern& pattern) {
        return pattern.matches(*constants.version, constants.version_list);
    };
    // Features must all be enabled; in the other lists one matching entry is enough. An unknown
    // game version passes the minecraft_versions condition, and that test has to come first
    // because fits_game dereferences the version. Stability is compared by the order of the
    // enumerators, and equal values fit.
    return (!set.stability || *set.stability <= parameters.stability) &&
           (!set.side || *set.side == parameters.side) &&
           (!set.features || std::ranges::all_of(*set.features, is_enabled)) &&
           (!constants.version || absent_or_any(set.minecraft_versions, fits_game)) &&
           absent_or_any(set.loaders, fits_loader) &&
           absent_or_names(set.operating_systems, host_operating_system()) &&
           absent_or_names(set.architectures, host_architecture) &&
           absent_or_names(set.languages, constants.language);
}

// Holds when either side leaves the release open. With both given, one in common is enough: a set
// for 1.0 and 1.1 fits a request for 1.1 and 2.0.
bool fits_release(const DeclarativeConditionSet& set, const EvalParameters& parameters) {
    return !set.content_versions || parameters.content_versions.empty() ||
           overlap(*set.content_versions, parameters.content_versions);
}

// An empty list of sets holds, so an addon or rule without conditions applies everywhere.
bool all_hold(std::span<const DeclarativeConditionSet> sets, const EvalParameters& parameters) {
    return std::ranges::all_of(sets, [&](const DeclarativeConditionSet& set) {
        return fits_instance(set, parameters) && fits_release(set, parameters);
    });
}

bool is_named_in(const Version& version, Texts names) {
    return version.version && has(names, *version.version);
}

bool belongs_to(const Version& version, Texts releases) {
    return is_named_in(version, releases) || overlap(version.content_versions(), releases);
}

std::size_t loader_condition_breadth(const Version* version) {
    // A lower sum is narrower: one plain loader gives 1, two give 2, a family gives 2, and the
    // Bukkit family gives 8. A version without a loader condition gives 0 and so sorts ahead of
    // those that name one.
    std::size_t breadth = 0;
    if (version->conditions.loaders)
        for (const auto& loader : *version->conditions.loaders)
            breadth += loader.family() == LoaderMatch::Bukkit     ? 8
                       : loader.family() == LoaderMatch::NoFamily ? 1
                                                                  : 2;
    return breadth;
}

std::vector<const Version*> matching_addon_versions(std::span<const Version> versions,
                                                    const EvalParameters& parameters) {
    // A request may name a file's own version instead of a release, and that counts as fitting the
    // release, but the instance conditions still apply. The pointers lead into the caller's
    // versions, in the same order.
    std::vector<const Version*> matching;
    for (const auto& version : versions)
        if (fits_instance(version.conditions, parameters) &&
            (fits_release(version.conditions, parameters) ||
             is_named_in(version, parameters.content_versions)))
            matching.push_back(&version);
    return matching;
}

/// A package's releases, to tell which of two is newer.
class ReleaseOrder {
public:
    // The map's keys are views of the caller's strings, so the list has to outlive this object. A
    // release listed twice keeps its first position.
    explicit ReleaseOrder(Texts oldest_first) : count_{oldest_first.size()} {
        for (std::size_t i = 0; i < count_; ++i)
            positions_.try_emplace(oldest_first[i], i);
    }

    /// An unknown release counts as the newest.
    std::size_t position_of(const std::string& release) const {
        const auto found = positions_.find(release);
        return found == positions_.end() ? count_ : found->second;
    }

    /// The position of the version's newest release; nothing, which is least, when all of them are unknown.
    std::optional<std::size_t> position_of(const Version* version) const {
        // A version that states no release ranks level with the oldest one. With releases 1.0, 1.1
        // and 1.2, a version for 1.0 and 1.2 gets 2, one without releases gets 0, and one for 3.0
        // alone gets nothing. The check against count_ keeps an unknown release from passing for
        // the newest.
        if (version->content_versions().empty())
            return 0;
        std::optional<std::size_t> newest;
        for (const auto& release : version->content_versions())
            if (const auto position = position_of(release); position < count_)
                newest = std::max(newest.value_or(0), position);
        return newest;
    }

private:
    std::size_t count_;
    std::unordered_map<std::string_view, std::size_t> positions_;
};

const Version* find_preferred(std::span<const Version* const> candidates, std::vector<std::string> preferred,
                              const ReleaseOrder& order) {
    // Sorted from oldest to newest and then walked backwards, so the newest preferred release is
    // tried first, and unknown ones before all known ones. If 1.2 and 1.0 are preferred, a
    // candidate for 1.2 wins over one for 1.0, wherever they stand among the candidates.
    std::ranges::stable_sort(
        preferred, {}, [&](const std::string& release) { return order.position_of(release); });
    for (auto release = preferred.rbegin(); release != preferred.rend(); ++release)
        for (const auto* candidate : candidates)
            if (belongs_to(*candidate, {&*release, 1}))
                return candidate;
    return nullptr;
}

/// A release need not have a version of every addon, so one that has none takes whichever fits otherwise.
const Version* choose_or_fall_back(const DeclarativeAddon& addon, EvalParameters parameters,
                                   const PackageProperties& properties) {
    const auto* version = choose_addon_version(addon.versions, parameters, properties);
    if (version != nullptr || parameters.force)
        return version;
    // These lists belong to this function's own copy, so the next addon still starts with the
    // caller's releases.
    parameters.content_versions.clear();
    parameters.preferred_content_versions.clear();
    return choose_addon_version(addon.versions, parameters, properties);
}

/// What the package lacks: the loaders that its versions for this game need, when those are the reason.
std::string why_no_version(const PkgRequest& package, const DeclarativeAddon& addon,
                           const EvalParameters& parameters, const PackageProperties& properties) {
    const EvalConstants& constants = *parameters.constants;
    const auto game =
        constants.version ? "Minecraft " + *constants.version : std::string{"this game version"};
    const auto& releases = parameters.content_versions;
    // A forced choice looks at releases alone, so the game and loader cannot be the reason and are
    // not mentioned.
    if (parameters.force)
        return fmt::format("Package {} has no version {}", package.text(), join(releases, ", "));
    // The releases are worth naming only when they are not all that the package has.
    const bool all_releases = properties.content_versions &&
                              std::ranges::all_of(*properties.content_versions, [&](const auto& release) {
                                  return has(releases, release);
                              });
    const auto asked =
        releases.empty() || all_releases ? std::string{} : fmt::format(" among {}", join(releases, ", "));

    // The constants are shared and const, so the loader is changed in a copy. Matching again with
    // it brings out versions that were held back by the loader, and each loader they name is
    // listed once, in the order found.
    EvalConstants any_loader = constants;
    any_loader.loader = Loader::Any;
    EvalParameters for_any_loader = parameters;
    for_any_loader.constants = std::make_shared<const EvalConstants>(std::move(any_loader));
    std::vector<std::string> loaders;
    for (const auto* version : matching_addon_versions(addon.versions, for_any_loader))
        if (version->conditions.loaders)
            for (const auto& loader : *version->conditions.loaders)
                if (std::ranges::find(loaders, loader.id()) == loaders.end())
                    loaders.push_back(loader.id());
    if (!loaders.empty())
        return fmt::format("Package {} has no version{} for {} and {}: those for {} are for {}",
                           package.text(),
                           asked,
                           game,
                           constants.loader.display_name(),
                           game,
                           join(loaders, ", "));
    return fmt::format("Package {} has no version{} for {} and {}",
                       package.text(),
                       asked,
                       game,
                       constants.loader.display_name());
}

void add_version(EvalData& data, const std::string& id, const DeclarativeAddon& addon, const Version& version,
                 const EvalConstants& constants) {
    // A bundle, the one type that is no addon kind, has relations but no file.
    if (const auto kind = parse_addon_kind(to_string(addon.kind))) {
        // Filled by position, so the order has to follow the fields of AddonInstructionData.
        // Several of them have the same type, and two that were swapped would still compile.
        AddonInstructionData file{id,
                                  version.filename,
                                  *kind,
                                  version.url,
                                  version.path,
                                  version.version,
                                  addon.modpack_format,
                                  version.hashes,
                                  version.is_manual,
                                  version.size};
        data.addons.push_back(create_addon(std::move(file), data.package, data.permissions));
    }
    if (version.conditions.minecraft_versions)
        for (const auto& pattern : *version.conditions.minecraft_versions)
            append(data.minecraft_versions, pattern.matching_versions(constants.version_list));
    // Each addon whose version states a release overwrites the earlier value, so the last one in
    // id order decides.
    if (!version.content_versions().empty())
        data.content_version = version.content_versions().front();
}

PackageRelations evaluated(DeclarativeRelations relations) {
    PackageRelations result{.conflicts = std::move(relations.conflicts),
                            .recommendations = std::move(relations.recommendations),
                            .bundled = std::move(relations.bundled),
                            .compats = std::move(relations.compats),
                            .extensions = std::move(relations.extensions),
                            .inclusions = std::move(relations.inclusions)};
    // Each dependency becomes an entry of its own in deps, plain ones first: a and b with an
    // explicit c give three entries, of which the last is marked explicit.
    for (const auto& package : relations.dependencies)
        result.deps.push_back({{.value = package}});
    for (const auto& package : relations.explicit_dependencies)
        result.deps.push_back({{.value = package, .is_explicit = true}});
    return result;
}

} // namespace

const Version* choose_addon_version(std::span<const Version> versions, const EvalParameters& parameters,
                                    const PackageProperties& properties) {
    // Takes the first version in document order that belongs to a named release, whatever its
    // conditions say.
    if (parameters.force) {
        const auto forced = std::ranges::find_if(versions, [&](const Version& version) {
            return belongs_to(version, parameters.content_versions);
        });
        return forced == versions.end() ? nullptr : &*forced;
    }

    auto candidates = matching_addon_versions(versions, parameters);
    if (candidates.empty())
        return nullptr;
    // The sort is stable, so versions of equal breadth keep document order. The steps below take
    // the first of equals, which lets this order settle ties within a release.
    std::ranges::stable_sort(candidates, {}, loader_condition_breadth);
    // Without a declared list there is no order of releases, so the first by breadth is taken and
    // preferred releases have no effect.
    if (!properties.content_versions)
        return candidates.front();

    const ReleaseOrder order{*properties.content_versions};
    if (const auto* preferred = find_preferred(candidates, parameters.preferred_content_versions, order))
        return preferred;
    // The first of equal maxima wins. With releases 1.0 and 1.1, and candidates for 1.0, 1.1 and
    // 1.1 in that order, the second is taken. The list is not empty here, so the result can be
    // dereferenced.
    return *std::ranges::max_element(
        candidates, {}, [&](const Version* version) { return order.position_of(version); });
}

EvalData eval_declarative_package(const PkgRequest& package, const DeclarativePackage& document,
                                  const EvalParameters& parameters) {
    // No version belongs to an empty list of releases, so a forced choice could not find one.
    if (parameters.force && parameters.content_versions.empty())
        throw Error{"Force override set on package without specifying a version"};

    EvalData data{.package = package, .permissions = parameters.permissions};
    auto relations = document.relations;
    std::vector<std::string> notices;
    const auto collect = [&](const auto& part) {
        relations.merge(part.relations);
        append(notices, part.notices);
    };

    for (const auto& rule : document.conditional_rules)
        if (all_hold(rule.conditions, parameters))
            collect(rule.properties);

    for (const auto& [id, addon] : document.addons) {
        // An addon whose own conditions fail is skipped without an error, even when it is not
        // optional.
        if (!all_hold(addon.conditions, parameters))
            continue;
        if (const auto* version = choose_or_fall_back(addon, parameters, document.properties)) {
            add_version(data, id, addon, *version, *parameters.constants);
            collect(*version);
        } else if (!addon.optional) {
            throw Error::for_player(why_no_version(package, addon, parameters, document.properties))
                .under("No valid addon version found");
        }
    }

    // Notices of rules and addon versions count together, and exactly max_notices still passes.
    if (notices.size() > max_notices)
        fail("Max number of notices was exceded (>{})", max_notices);
    for (auto& notice : notices)
        data.add_notice(std::move(notice));
    // This moves the relations out, so it has to come after the last use of collect, which adds to
    // them.
    data.relations = evaluated(std::move(relations));
    return data;
}

} // namespace zorv::pkg
