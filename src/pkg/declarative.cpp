/*
 * Reads and writes packages kept as JSON, and translates version names into content versions. Each
 * describe function gives the one form used for both directions, nested as the types are: a
 * package holds addons and conditional rules, an addon holds versions, and a version holds
 * conditions and relations. Evaluation relies on merge and content_versions, while declared_form
 * rewrites a request with the help of content_version_of.
 */
#include "pkg/declarative.h"

#include "base/json/record.h"
#include "base/lists.h"
#include "pkg/indexed_enum.h"

#include <algorithm>

namespace zorv::pkg {
namespace {

template <class T>
auto condition_list(std::string_view key,
                    std::optional<DeserListOrSingle<T>> DeclarativeConditionSet::*list) {
    // An absent list and an empty one are both left out, so a list that is present but empty comes
    // back as absent when the text is read again.
    return json::optional(key, list).omit_when([](const auto& items) { return !items || items->empty(); });
}

} // namespace

// Each list of the type needs its line here. Evaluation gathers the relations of rules and addon
// versions through this method, so a list without a line would be dropped for them with no error.
void DeclarativeRelations::merge(const DeclarativeRelations& other) {
    append(dependencies, other.dependencies);
    append(explicit_dependencies, other.explicit_dependencies);
    append(conflicts, other.conflicts);
    append(extensions, other.extensions);
    append(bundled, other.bundled);
    append(compats, other.compats);
    append(recommendations, other.recommendations);
    append(inclusions, other.inclusions);
}

// Comparing with a default object also covers a list added later, as the comparison is itself
// defaulted.
bool DeclarativeRelations::is_empty() const {
    return *this == DeclarativeRelations{};
}

// An absent list and an empty one both give an empty span. The span points into this version, so
// it must not outlive the version or a change to its list.
std::span<const std::string> DeclarativeAddonVersion::content_versions() const {
    if (!conditions.content_versions)
        return {};
    return *conditions.content_versions;
}

DeclarativePackage DeclarativePackage::deserialize(std::string_view text) {
    return json::read_text<DeclarativePackage>(text);
}

std::string DeclarativePackage::serialize() const {
    return json::to_pretty_text(*this);
}

// A declared release wins over an addon version of the same name. Otherwise addons are searched in
// id order, and the first file that has this version and at least one release decides: a file with
// version 1.1-fabric and content versions 1.1 and 1.0 turns 1.1-fabric into 1.1. A name found
// nowhere comes back unchanged.
std::string DeclarativePackage::content_version_of(const std::string& version) const {
    if (properties.content_versions && std::ranges::count(*properties.content_versions, version) != 0)
        return version;
    for (const auto& [id, addon] : addons)
        for (const auto& file : addon.versions)
            if (file.version == version && !file.content_versions().empty())
                return file.content_versions().front();
    return version;
}

PkgRequest DeclarativePackage::declared_form(PkgRequest request) const {
    using enum VersionPattern::Kind;
    request.slug = meta.slug;
    auto& pattern = request.content_version;
    // Any and Latest are left as they are. The other kinds hold a name to translate, and a range
    // holds a second one in last, so both ends have to be translated.
    if (pattern.kind != Any && pattern.kind != Latest)
        pattern.version = content_version_of(pattern.version);
    if (pattern.kind == Range)
        pattern.last = content_version_of(pattern.last);
    return request;
}

json::Form<DeclarativeConditionSet> describe(json::Tag<DeclarativeConditionSet>) {
    using T = DeclarativeConditionSet;
    return json::record(
        "DeclarativeConditionSet",
        condition_list("minecraft_versions", &T::minecraft_versions),
        json::optional("side", &T::side).omit_when_empty().with(ByNameOrIndex<Side::Server>{}),
        condition_list("loaders", &T::loaders),
        json::optional("stability", &T::stability)
            .omit_when_empty()
            .with(ByNameOrIndex<PackageStability::Latest>{}),
        condition_list("features", &T::features),
        condition_list("content_versions", &T::content_versions),
        condition_list("operating_systems", &T::operating_systems)
            .with(ByNameOrIndex<OperatingSystem::Other>{}),
        condition_list("architectures", &T::architectures).with(ByNameOrIndex<Architecture::Other>{}),
        condition_list("languages", &T::languages).with(ByNameOrIndex<config::Language::MalayJawi>{}));
}

json::Form<DeclarativeRelations> describe(json::Tag<DeclarativeRelations>) {
    using T = DeclarativeRelations;
    return json::record("DeclarativeRelations",
                        json::defaulted("dependencies", &T::dependencies).omit_when_empty(),
                        json::defaulted("explicit_dependencies", &T::explicit_dependencies).omit_when_empty(),
                        json::defaulted("conflicts", &T::conflicts).omit_when_empty(),
                        json::defaulted("extensions", &T::extensions).omit_when_empty(),
                        json::defaulted("bundled", &T::bundled).omit_when_empty(),
                        json::defaulted("compats", &T::compats).omit_when_empty(),
                        json::defaulted("recommendations", &T::recommendations).omit_when_empty(),
                        json::defaulted("inclusions", &T::inclusions).omit_when_empty());
}

json::Form<DeclarativeAddonVersion> describe(json::Tag<DeclarativeAddonVersion>) {
    using T = DeclarativeAddonVersion;
    // The conditions share one JSON object with these keys, so a key added here must not be one
    // that DeclarativeConditionSet uses, nor the reverse.
    return json::record(
        "DeclarativeAddonVersion",
        json::flattened(&T::conditions),
        json::defaulted("relations", &T::relations).omit_when(&DeclarativeRelations::is_empty),
        json::defaulted("notices", &T::notices).omit_when_empty(),
        json::optional("filename", &T::filename).omit_when_empty(),
        json::optional("path", &T::path).omit_when_empty(),
        json::optional("url", &T::url).omit_when_empty(),
        json::optional("version", &T::version).omit_when_empty(),
        json::defaulted("hashes", &T::hashes).omit_when(&AddonHashes::lacks_strong_digest),
        json::optional("size", &T::size).omit_when_empty(),
        json::defaulted("is_manual", &T::is_manual).omit_when_default());
}

json::Form<DeclarativeAddon> describe(json::Tag<DeclarativeAddon>) {
    using T = DeclarativeAddon;
    // Only kind is required. An addon without versions can be read, but if its conditions hold and
    // it is not optional, evaluation fails.
    return json::record("DeclarativeAddon",
                        json::required("kind", &T::kind).with(ByNameOrIndex<PackageType::Modpack>{}),
                        json::defaulted("modpack_format", &T::modpack_format).omit_when_empty(),
                        json::defaulted("versions", &T::versions).omit_when_empty(),
                        json::defaulted("conditions", &T::conditions).omit_when_empty(),
                        json::defaulted("optional", &T::optional).omit_when_default());
}

json::Form<DeclarativeRuleProperties> describe(json::Tag<DeclarativeRuleProperties>) {
    using T = DeclarativeRuleProperties;
    return json::record(
        "DeclarativeRuleProperties",
        json::defaulted("relations", &T::relations).omit_when(&DeclarativeRelations::is_empty),
        json::defaulted("notices", &T::notices).omit_when_empty());
}

json::Form<DeclarativeConditionalRule> describe(json::Tag<DeclarativeConditionalRule>) {
    using T = DeclarativeConditionalRule;
    // A rule without conditions applies to every instance, because evaluation then finds no
    // condition that fails. The properties key is written even when there is nothing in it.
    return json::record("DeclarativeConditionalRule",
                        json::defaulted("conditions", &T::conditions).omit_when_empty(),
                        json::defaulted("properties", &T::properties));
}

json::Form<DeclarativePackage> describe(json::Tag<DeclarativePackage>) {
    using T = DeclarativePackage;
    // No key is required at this level, so a text may leave out any part.
    return json::record(
        "DeclarativePackage",
        json::defaulted("meta", &T::meta).omit_when(&PackageMetadata::is_empty),
        json::defaulted("properties", &T::properties).omit_when(&PackageProperties::is_empty),
        json::defaulted("addons", &T::addons).omit_when_empty(),
        json::defaulted("relations", &T::relations).omit_when(&DeclarativeRelations::is_empty),
        json::defaulted("conditional_rules", &T::conditional_rules).omit_when_empty());
}

} // namespace zorv::pkg
