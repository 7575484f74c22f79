/*
 * Builds one ordered list of package repositories from the player's settings, the plugins' offers
 * and the built-in set. Plugins are asked once, before anything is appended, and their answers are
 * then filtered twice so that they can stand on both sides of the built-in ones. A configured
 * entry that fails is shown through the job's output, and the loop goes on with the next.
 */
#include "launcher/configuration/repositories.h"

#include "launcher/plugin_services/contributions.h"
#include "launcher/plugin_services/plugin_repository.h"
#include "pkg/repo/basic.h"
#include "pkg/repo/built_in.h"
#include "plugin/hooks.h"

namespace zorv::launcher {
namespace {

// A url wins over a path when both are set. A url that does not parse fails at once, even beside a
// usable path, so a mistyped address never turns quietly into a local repository.
pkg::RepoLocation location_of(const config::RepoDeser& repo) {
    if (repo.url && !net::Url::parse(*repo.url))
        throw Error{"It may help to make sure that either http:// or https:// is before the domain name"}
            .under(fmt::format("Invalid url '{}' in package repository '{}'", *repo.url, repo.id));
    if (repo.url)
        return pkg::RemoteRepo{*repo.url};
    if (repo.path)
        return pkg::LocalRepo{to_path(*repo.path)};
    fail("Niether path nor URL was set for repository {}", repo.id);
}

} // namespace

pkg::RepositoryList list_repositories(const config::RepositoriesDeser& configured, const Paths& paths,
                                      const plugin::PluginManager& plugins, const net::HttpClient& client,
                                      const Job& job) {
    pkg::RepositoryList list;

    // A disabled entry is passed over before `location_of` looks at it, so a bad url in it goes
    // unreported.
    const auto add_configured = [&](const std::vector<config::RepoDeser>& repos) {
        for (const auto& repo : repos) {
            const auto failure = attempt([&] {
                if (!repo.disable)
                    list.push_back(std::make_shared<pkg::BasicPackageRepository>(
                        repo.id, location_of(repo), paths, client));
            });
            if (failure)
                job.output.show(TextKind::Error,
                                fmt::format("Failed to add repository {}: {}", repo.id, failure->message()));
        }
    };

    const auto offers = gather_contributions(plugins,
                                             plugin::hooks::add_custom_package_repositories,
                                             "Failed to get repositories from plugins",
                                             {},
                                             job);
    // Each offer matches just one of the two passes, and within a pass the order of `offers` is
    // kept.
    const auto add_offered = [&](bool preferred) {
        for (const auto& [plugin_id, repos] : offers)
            for (const auto& repo : repos)
                if (repo.is_preferred == preferred)
                    list.push_back(make_plugin_repository(repo.id, repo.metadata, plugin_id, plugins));
    };

    // These steps only append, so their order is the order of the result. Ids are not compared:
    // two repositories with the same id both stay in the list.
    add_configured(configured.preferred);
    add_offered(true);
    std::ranges::move(pkg::default_package_repositories(paths, client), std::back_inserter(list));
    add_offered(false);
    add_configured(configured.backup);
    return list;
}

} // namespace zorv::launcher
