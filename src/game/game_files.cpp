/*
 * Provides a version's files, its metadata and the Java to run it, and keeps each result in memory
 * for later calls. A version name is resolved through the manifest to an id, and that id is the
 * key for the metadata, the finished installations and the resource indexes. JAR, assets and
 * libraries are installed together in one step, which both the request for the JAR and the request
 * for the assets lead to.
 */
#include "game/game_files.h"

#include "base/error.h"
#include "game/asset_installation.h"
#include "game/file_locations.h"
#include "game/java/persistent_data.h"
#include "game/java/runtime_version.h"

#include <algorithm>
#include <iterator>

namespace zorv::game {
namespace {

// Only the data folder is made absolute, from the working folder at the time of the call; the
// configuration folder is passed on as given.
Paths absolute_paths(const Paths& paths) {
    return paths.data.is_absolute() ? paths : Paths{paths.config, fs::current_path() / paths.data};
}

} // namespace

// The client is wrapped before it is stored, so the member never holds the bare one. The check
// runs on the absolute paths, and if it throws, no object comes to be.
GameFiles::GameFiles(const Paths& paths, net::HttpClient client, const platform::System& system)
    : paths_{absolute_paths(paths)},
      client_{net::bounding_unchecked_bytes(std::move(client))},
      system_{&system} {
    check_persistent_data(paths_);
}

// Has an effect only before the manifest is first obtained, which is when this list is read.
void GameFiles::add_versions(std::vector<VersionEntry> versions) {
    std::ranges::move(versions, std::back_inserter(extra_versions_));
}

void GameFiles::set_custom_java_installer(std::unique_ptr<CustomJavaInstaller> installer) {
    custom_java_installer_ = std::move(installer);
}

// The reference points into the shared manifest that LoadedVersion also holds. A failure leaves
// `versions_` empty, so the next call starts over.
const VersionManifestAndList&
GameFiles::get_version_manifest(const std::optional<MinecraftVersion>& requested, UpdateDepth depth,
                                const Job& job) {
    if (!versions_)
        versions_ = std::make_shared<const VersionManifestAndList>(
            with_context("Failed to get version manifest", [&] {
                return obtain_version_manifest(requested, extra_versions_, context(depth, job), job);
            }));
    return *versions_;
}

LoadedVersion GameFiles::get_version_info(const MinecraftVersion& version, UpdateManager updates,
                                          const Job& job) {
    with_context("Failed to ensure version manifest exists",
                 [&] { get_version_manifest(version, updates.depth, job); });
    // May give another id than was asked for, as for the latest release or snapshot; everything
    // after this line uses the resolved one.
    const auto id = versions_->manifest.resolve(version);
    if (!id)
        throw Error{"Latest release or snapshot is not present in manifest"};

    auto& meta = client_metas_[*id];
    if (!meta)
        meta = with_context("Failed to get or install version", [&] {
            return std::make_shared<const ClientMeta>(with_context("Failed to get client meta", [&] {
                return obtain_client_meta(*id, versions_->manifest, context(updates, job), job);
            }));
        });
    // The update settings travel with the version, and later steps read them back through
    // version.updates().
    return {*id, meta, versions_, updates.depth, updates.verifies_present};
}

// Installs all files of the version, not the JAR alone, unless that has been done already; the
// path itself is merely computed.
fs::path GameFiles::get_game_jar(const LoadedVersion& version, const Job& job) {
    load_client_assets_and_libraries(version, job);
    return game_jar_path(paths_, version.id);
}

void GameFiles::load_client_assets_and_libraries(const LoadedVersion& version, const Job& job) {
    if (installed_versions_.contains(version.id))
        return;
    auto index = install_version_files(version, context(version.updates(), job), job);
    // Comes after the installation, so one that throws leaves the version unmarked and is run
    // again at the next request.
    installed_versions_.insert(version.id);
    if (index.map_to_resources)
        resource_indexes_.insert_or_assign(version.id, std::move(index));
}

// Needs load_client_assets_and_libraries first: without a stored index it returns silently, just
// as for a version whose assets are not mapped to resources.
void GameFiles::place_resources(const LoadedVersion& version, const fs::path& game_dir,
                                const Job& job) const {
    if (const auto index = resource_indexes_.find(version.id); index != resource_indexes_.end())
        game::place_resources(index->second, paths_, game_dir, job);
}

void GameFiles::get_log_config(const LoadedVersion& version, const Job& job) const {
    with_context("Failed to get the logging configuration",
                 [&] { obtain_log_config(version, context(version.updates(), job), job); });
}

JavaInstallation GameFiles::get_java_installation(const JavaInstallationKind& kind,
                                                  std::uint16_t major_version, UpdateDepth depth,
                                                  const Job& job) {
    // Kind and major version together identify a runtime, so the same kind for Java 8 and for Java
    // 21 takes two entries.
    const std::pair key{kind, major_version};
    if (!java_installations_.contains(key))
        java_installations_.emplace(
            key, with_context("Failed to install or update Java", [&] {
                return install_java(
                    kind, major_version, custom_java_installer_.get(), context(depth, job), job);
            }));
    return java_installations_.at(key);
}

// Remembers answers by the executable's path, so each is read once unless a stop was requested.
// After a stop the caller still gets what the reading returned, but the next call reads again.
std::optional<std::uint16_t> GameFiles::java_major_version(const fs::path& executable,
                                                           const std::stop_token& stop) {
    if (const auto known = java_majors_.find(executable); known != java_majors_.end())
        return known->second;
    auto major = read_java_major_version(executable, *system_, stop);
    // A runtime cut short by a stop said nothing about itself.
    if (!stop.stop_requested())
        java_majors_.emplace(executable, major);
    return major;
}

} // namespace zorv::game
