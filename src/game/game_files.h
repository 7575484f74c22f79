#pragma once

#include "game/asset_index.h"
#include "game/java/java_installation.h"
#include "game/version_files.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace zorv::game {

/// The way to the game's files and Java runtimes. It does each piece of work once and remembers the result,
/// so it lives for one operation and serves one thread.
class GameFiles {
public:
    /// Fails when the record of installed runtimes is unreadable.
    GameFiles(const Paths& paths, net::HttpClient client,
              const platform::System& system = platform::host_system());

    /// Versions beside Mojang's. They count only if added before the manifest is first asked for.
    void add_versions(std::vector<VersionEntry> versions);
    void set_custom_java_installer(std::unique_ptr<CustomJavaInstaller> installer);

    /// Absolute, because the game is told them and runs in another folder.
    const Paths& paths() const { return paths_; }
    const net::HttpClient& client() const { return client_; }
    const platform::System& system() const { return *system_; }

    /// Without a requested version, the first call always asks the service.
    const VersionManifestAndList& get_version_manifest(const std::optional<MinecraftVersion>& requested,
                                                       UpdateDepth depth, const Job& job);

    LoadedVersion get_version_info(const MinecraftVersion& version, UpdateManager updates, const Job& job);

    /// The path of the client's JAR, which is missing only if the metadata names no download. Installs the
    /// version's files.
    fs::path get_game_jar(const LoadedVersion& version, const Job& job);

    /// The client JAR, libraries, natives and assets, in one batch. Whichever of these two comes first does
    /// it.
    void load_client_assets_and_libraries(const LoadedVersion& version, const Job& job);
    /// For a version whose assets were loaded and whose index asks for it.
    void place_resources(const LoadedVersion& version, const fs::path& game_dir, const Job& job) const;

    void get_log_config(const LoadedVersion& version, const Job& job) const;

    JavaInstallation get_java_installation(const JavaInstallationKind& kind, std::uint16_t major_version,
                                           UpdateDepth depth, const Job& job);

    /// What the runtime at `executable` says its major version is, asked once for the whole operation: a
    /// runtime without a `release` file is started to say it, which a JVM takes a good part of a second to
    /// do.
    std::optional<std::uint16_t> java_major_version(const fs::path& executable, const std::stop_token& stop);

private:
    InstallContext context(UpdateManager updates, const Job& job) const {
        return {
            paths_, client_.reporting_waits_unless_told(net::showing_waits(job.output)), *system_, updates};
    }

    Paths paths_;
    net::HttpClient client_;
    const platform::System* system_;
    std::vector<VersionEntry> extra_versions_;
    std::unique_ptr<CustomJavaInstaller> custom_java_installer_;

    std::shared_ptr<const VersionManifestAndList> versions_;
    std::map<std::string, std::shared_ptr<const ClientMeta>> client_metas_;
    std::set<std::string> installed_versions_;
    std::map<std::string, AssetIndex> resource_indexes_;
    std::map<std::pair<JavaInstallationKind, std::uint16_t>, JavaInstallation> java_installations_;
    std::map<fs::path, std::optional<std::uint16_t>> java_majors_;
};

} // namespace zorv::game
