/*
 * Obtains what a launch needs and remembers it for the life of the Core, so that a second request
 * for the same thing does no work again. The manifest comes first, a version's metadata is found
 * through it, and the resulting LoadedVersion is what the calls for the JAR, assets, libraries and
 * log configuration take. Something is remembered only once it has been obtained without an
 * exception, so a failed step can be tried again.
 */
#include "game/core.h"

#include "base/error.h"
#include "game/assets.h"
#include "game/java/persistent_data.h"
#include "game/library_install.h"
#include "game/store.h"

#include <algorithm>
#include <iterator>

namespace zorv::game {
namespace {

// A relative data folder is fixed to the working folder of this moment, so a later change of that
// folder does not move it: "data" seen from /srv/game stays /srv/game/data.
Paths absolute_paths(const Paths& paths) {
    return paths.data.is_absolute() ? paths : Paths{paths.config, fs::current_path() / paths.data};
}

} // namespace

// Only a pointer to the system is kept, so the system must outlive the Core.
Core::Core(const Paths& paths, net::HttpClient client, const platform::System& system)
    : paths_{absolute_paths(paths)}, client_{std::move(client)}, system_{&system} {
    check_persistent_data(paths_);
}

// The list is read when the manifest is first obtained, so versions must be added before that to
// appear in it.
void Core::add_versions(std::vector<VersionEntry> versions) {
    std::ranges::move(versions, std::back_inserter(extra_versions_));
}

void Core::set_custom_java_installer(std::unique_ptr<CustomJavaInstaller> installer) {
    custom_java_installer_ = std::move(installer);
}

// The first successful call settles the manifest; `requested` and `depth` of later calls have no
// effect.
const VersionManifestAndList& Core::get_version_manifest(const std::optional<MinecraftVersion>& requested,
                                                         UpdateDepth depth, const Job& job) {
    if (!versions_)
        versions_ = std::make_shared<const VersionManifestAndList>(
            with_context("Failed to get version manifest", [&] {
                return obtain_version_manifest(requested, extra_versions_, context(depth), job);
            }));
    return *versions_;
}

LoadedVersion Core::get_version_info(const MinecraftVersion& version, UpdateManager updates, const Job& job) {
    with_context("Failed to ensure version manifest exists",
                 [&] { get_version_manifest(version, updates.depth, job); });
    const auto id = versions_->manifest.resolve(version);
    if (!id)
        throw Error{"Latest release or snapshot is not present in manifest"};

    // Keyed by the resolved id, so "latest release" and that release's own id share one entry. If
    // obtaining fails, the entry stays null and the next call tries again.
    auto& meta = client_metas_[*id];
    if (!meta)
        meta = with_context("Failed to get or install version", [&] {
            return std::make_shared<const ClientMeta>(with_context("Failed to get client meta", [&] {
                return obtain_client_meta(*id, versions_->manifest, context(updates), job);
            }));
        });
    return {*id, meta, versions_, updates.depth, updates.verifies_present};
}

fs::path Core::get_game_jar(const LoadedVersion& version, const Job& job) {
    if (!versions_with_jar_.contains(version.id)) {
        with_context("Failed to get the game JAR file",
                     [&] { obtain_game_jar(version, context(version.updates()), job); });
        versions_with_jar_.insert(version.id);
    }
    return game_jar_path(paths_, version.id);
}

void Core::load_client_assets_and_libraries(const LoadedVersion& version, const Job& job) {
    if (versions_with_assets_and_libraries_.contains(version.id))
        return;
    auto index = with_context("Failed to get game assets",
                              [&] { return get_assets(version, context(version.updates()), job); });
    with_context("Failed to get game libraries",
                 [&] { get_libraries(version, context(version.updates()), job); });
    // Marked only after both steps, so a failure in the libraries makes the next call go through
    // the assets again too.
    versions_with_assets_and_libraries_.insert(version.id);
    if (index.map_to_resources)
        resource_indexes_.insert_or_assign(version.id, std::move(index));
}

void Core::place_resources(const LoadedVersion& version, const fs::path& game_dir, const Job& job) const {
    // Finds an index only after load_client_assets_and_libraries has stored one that maps to
    // resources; otherwise nothing is placed. The qualifier is needed because the member hides the
    // free function of the same name.
    if (const auto index = resource_indexes_.find(version.id); index != resource_indexes_.end())
        game::place_resources(index->second, paths_, game_dir, job);
}

void Core::get_log_config(const LoadedVersion& version, const Job& job) const {
    with_context("Failed to get the logging configuration",
                 [&] { obtain_log_config(version, context(version.updates()), job); });
}

JavaInstallation Core::get_java_installation(const JavaInstallationKind& kind, std::uint16_t major_version,
                                             UpdateDepth depth, const Job& job) {
    // The depth is no part of the key: the first request for a kind and major version decides how
    // far it is updated.
    const std::pair key{kind, major_version};
    if (!java_installations_.contains(key))
        java_installations_.emplace(
            key, with_context("Failed to install or update Java", [&] {
                return install_java(kind, major_version, custom_java_installer_.get(), context(depth), job);
            }));
    return java_installations_.at(key);
}

} // namespace zorv::game
