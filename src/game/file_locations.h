#pragma once

#include "common/paths.h"

#include <string_view>

// Where the game's files lie. Version ids come from the network; one that would leave its folder is an error.

namespace zorv::game {

fs::path version_manifest_path(const Paths& paths);
fs::path client_meta_path(const Paths& paths, std::string_view version);
fs::path game_jar_path(const Paths& paths, std::string_view version);
fs::path log_config_path(const Paths& paths, std::string_view version);

/// The JARs that hold native code, for all versions.
fs::path native_jars_dir(const Paths& paths);
/// The native code taken out of them for one version.
fs::path natives_dir(const Paths& paths, std::string_view version);

/// Named after the version, not after the id that the index has at Mojang.
fs::path asset_index_path(const Paths& paths, std::string_view version);
fs::path asset_objects_dir(const Paths& paths);
/// Where old versions find their assets by name.
fs::path legacy_assets_dir(const Paths& paths);

} // namespace zorv::game
