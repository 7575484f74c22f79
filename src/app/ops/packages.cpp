/*
 * Looks up packages and an instance's installed content, and judges whether a package suits a
 * target. Work on packages goes through the registry of a freshly loaded configuration. For the
 * verdict, an instance or template is reduced to a version and a list of loaders, which are then
 * held against what the package says it supports. The compatibility query and the installation of
 * a package share that one judgement.
 */
#include "app/ops/packages.h"

#include "app/context.h"
#include "app/ops/versions.h"
#include "base/files.h"
#include "base/parallel.h"
#include "common/io_settings.h"
#include "pkg/package.h"
#include "pkg/registry.h"

#include <algorithm>

namespace zorv::app {
namespace {

pkg::PackageMetaAndProps load_details(pkg::PkgRegistry& registry, const PkgRequest& request, const Job& job) {
    const auto package = registry.get(request, job);
    return {package->get_metadata(job.stop), package->get_properties(job.stop), package->flags()};
}

/// What a package would be installed into.
struct Destination {
    // None when a template leaves its version open, and then no package is refused over its
    // version.
    std::optional<std::string> version;
    // A package needs to match only one of these.
    std::vector<Loader> loaders;
};

Destination destination_of(const launcher::Instance& instance, Context& context) {
    auto version = CanonicalizeVersion{instance.version, instance.id}.run(context);
    if (!version)
        fail("Failed to get instance version");
    return {std::move(version), {instance.loader}};
}

Destination destination_of(const config::TemplateConfig& settings, Context& context) {
    Destination destination;
    if (const auto& wanted = settings.instance.version) {
        destination.version = CanonicalizeVersion{*wanted}.run(context);
        if (!destination.version)
            fail("Failed to get template version");
    }
    // A template can serve either side, each with its own loader, so both are listed. With loader
    // A for the client and B for the server, a package that supports only B still passes. A side
    // that sets none counts with the default requirement's loader.
    for (const auto side : {Side::Client, Side::Server})
        destination.loaders.push_back(settings.get_loader(side).value_or(config::LoaderRequirement{}).loader);
    return destination;
}

// The id is ignored for the base template. Other templates are looked up in their consolidated
// form, and an unknown id throws.
Destination destination_of(ConfigKind kind, const std::string& id, launcher::Config& config,
                           Context& context) {
    if (kind == ConfigKind::Instance)
        return destination_of(find_instance(config, id), context);
    if (kind == ConfigKind::BaseTemplate)
        return destination_of(config.base_template, context);
    const auto found = config.consolidated_templates.find(id);
    if (found == config.consolidated_templates.end())
        fail("Template does not exist");
    return destination_of(found->second, context);
}

/// A list that is absent or empty rules nothing out.
template <class Item, class Matches>
bool rules_out(const std::optional<std::vector<Item>>& supported, const Matches& matches) {
    // One match is enough: a list of 1.20 and 1.21 rules out a destination of 1.19 but not one of
    // 1.21.
    return supported && !supported->empty() && std::ranges::none_of(*supported, matches);
}

} // namespace

SearchedPage SearchPackages::run(Context& context) const {
    const auto registry = context.load_config().packages;
    // The cache handed in is shared and const, so the search fills a copy of its own, which goes
    // out with the page for the next search. Without one it starts empty.
    auto known = std::make_shared<pkg::PackageSearchCache>(cache ? *cache : pkg::PackageSearchCache{});
    auto page = repository ? pkg::search_repository(*known, *repository, parameters, *registry, context.job)
                           : pkg::search_all_repositories(*known, parameters, *registry, context.job);
    return {std::move(page), std::move(known)};
}

pkg::PackageMetaAndProps FetchPackageDetails::run(Context& context) const {
    return load_details(*context.load_config().packages, request, context.job);
}

std::vector<pkg::DeclarativeAddonVersion> FetchPackageContentVersions::run(Context& context) const {
    return context.load_config().packages->get(request, context.job)->get_content_versions(context.job.stop);
}

std::map<PkgRequest, std::variant<pkg::PackageMetaAndProps, Error>>
FetchPackages::run(Context& context) const {
    if (requests.empty())
        return {};
    const auto registry = context.load_config().packages;
    const auto note = [&](std::string text) {
        context.output.display_debug(MessageContents::simple(std::move(text)));
    };

    note(fmt::format("Preloading {} packages", requests.size()));
    registry->preload_packages(requests, context.job);
    note("Packages preloaded");

    note(fmt::format("Fetching {} packages", requests.size()));
    // One slot for each request, made in advance, so that parallel workers write to separate
    // elements and need no lock. The index ties an outcome to its request, in whatever order they
    // finish.
    std::vector<std::variant<pkg::PackageMetaAndProps, Error>> outcomes(requests.size());
    const auto fetch = [&](std::size_t i, const std::stop_token& stop) {
        // Carries the stop token that `parallel_for` passes to the work, not the one of the outer
        // job.
        const Job job{context.output, context.output, stop};
        // A failure is kept in the request's own slot instead of being thrown, which would end the
        // whole batch.
        if (auto error = attempt([&] { outcomes[i] = load_details(*registry, requests[i], job); }))
            outcomes[i] = *std::move(error);
    };
    parallel_for({.count = requests.size(), .limit = get_transfer_limit(), .work = fetch}, context.job.stop);
    note("Packages Fetched");

    std::map<PkgRequest, std::variant<pkg::PackageMetaAndProps, Error>> packages;
    // Equal requests share one key, and the outcome of the last of them stays.
    for (std::size_t i = 0; i < requests.size(); ++i)
        packages.insert_or_assign(requests[i], std::move(outcomes[i]));
    return packages;
}

std::vector<launcher::InstalledAddonFile> FetchInstanceAddons::run(Context& context) const {
    auto config = context.load_config();
    return launcher::find_addon_files(find_instance(config, id));
}

LockedContent FetchInstanceLockfile::run(Context& context) const {
    auto config = context.load_config();
    LockedContent content{
        launcher::InstanceLockfile::open(find_instance(config, id), context.paths).contents()};
    const auto exists = [](const std::string& file) { return path_exists(to_path(file)); };
    // A single missing file marks the whole package, and the set names it once however many of its
    // addons are affected. Addons without a package are passed over, and one that records no files
    // counts as complete.
    for (const auto& addon : content.lockfile.addons)
        if (addon.package && !std::ranges::all_of(addon.files, exists))
            content.incomplete_packages.insert(*addon.package);
    return content;
}

PackageCompatibility judge_compatibility(const PkgRequest& request, ConfigKind kind, const std::string& id,
                                         Context& context) {
    auto config = context.load_config();
    const auto properties = config.packages->get(request, context.job)->get_properties(context.job.stop);
    const auto known_versions = context.version_manifest().list;
    const auto destination = destination_of(kind, id, config, context);

    // A destination without a version fits every pattern. The known versions are passed along
    // because a pattern is matched against that list.
    const auto fits_version = [&](const VersionPattern& pattern) {
        return !destination.version || pattern.matches(*destination.version, known_versions);
    };
    const auto fits_loader = [&](const LoaderMatch& match) {
        return std::ranges::any_of(destination.loaders,
                                   [&](const Loader& one) { return match.matches(one); });
    };
    // The version is judged first, so a package that fails on both counts is reported as
    // `WrongVersion`.
    if (rules_out(properties->supported_versions, fits_version))
        return PackageCompatibility::WrongVersion;
    if (rules_out(properties->supported_loaders, fits_loader))
        return PackageCompatibility::WrongLoader;
    return PackageCompatibility::Compatible;
}

std::string_view incompatibility_text(PackageCompatibility verdict) {
    switch (verdict) {
    case PackageCompatibility::WrongVersion: return "Package does not support this Minecraft version";
    case PackageCompatibility::WrongLoader: return "Package does not support this loader";
    case PackageCompatibility::Compatible: break;
    }
    return "";
}

PackageCompatibility CheckPackageCompatability::run(Context& context) const {
    return judge_compatibility(request, kind, id, context);
}

} // namespace zorv::app
