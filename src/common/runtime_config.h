#pragma once

#include "base/json/form.h"
#include "base/safe_paths.h"
#include "common/launcher_version.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

inline constexpr std::string_view runtime_config_file_name = "zorv-config.json";

struct LauncherIdentity {
    std::string name = "Zorv Launcher";
    std::string version{launcher_version};
};

struct ApiEndpoints {
    std::string modrinth_api = "https://api.modrinth.com/v2";
    std::string curseforge_api = "https://api.curseforge.com";
    std::string minecraft_version_manifest =
        "https://piston-meta.mojang.com/mc/game/version_manifest_v2.json";
    std::string fabric_meta = "https://meta.fabricmc.net";
    std::string quilt_meta = "https://meta.quiltmc.org";
    std::string neoforge_versions =
        "https://maven.neoforged.net/api/maven/versions/releases/net/neoforged/neoforge";
    std::string neoforge_maven = "https://maven.neoforged.net";
};

/// A package repository that the distributor adds.
struct RepositoryEndpoint {
    std::string id = "std";
    std::string url{};
    bool enabled = false;
};

struct UpdateSettings {
    bool enabled = false;
    bool check_on_startup = true;
    std::string manifest_url{};
};

/// What a distributor can change without rebuilding: the contents of `zorv-config.json`.
struct ZorvRuntimeConfig {
    LauncherIdentity launcher{};
    ApiEndpoints apis{};
    std::vector<RepositoryEndpoint> repositories{RepositoryEndpoint{}};
    std::string plugin_registry_url{};
    UpdateSettings updates{};
};

/// The configuration in force: loaded on first use, then fixed for the life of the process.
const ZorvRuntimeConfig& runtime_config();

/// The places where the file is looked for, in order. None of them needs to exist.
std::vector<fs::path> runtime_config_candidates();

/// The first candidate that is valid, else the defaults. Invalid ones are reported on standard error, and
/// in `problems` when it is given.
ZorvRuntimeConfig load_runtime_config(std::vector<std::string>* problems = nullptr);

/// What was wrong with the files that `runtime_config` passed over, for the window to say again.
const std::vector<std::string>& runtime_config_problems();

json::Form<ZorvRuntimeConfig> describe(json::Tag<ZorvRuntimeConfig>);

} // namespace zorv
