#pragma once

#include "base/safe_paths.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::app {

/// A game version that is installed in a `.minecraft` folder.
struct MinecraftDirVersion {
    std::string name{};
    fs::path json_path{};
    /// Need not exist.
    fs::path jar_path{};
    std::optional<std::string> inherits_from{};
    /// "fabric", "neoforge" or "forge", judged by the main class.
    std::optional<std::string> loader{};
};

/// The game's standard folder: ZORV_MINECRAFT_DIR, else the system's place for `.minecraft`.
fs::path minecraft_dir();

inline fs::path versions_dir(const fs::path& game) {
    return game / "versions";
}
inline fs::path libraries_dir(const fs::path& game) {
    return game / "libraries";
}
inline fs::path assets_dir(const fs::path& game) {
    return game / "assets";
}

/// Creates the `versions`, `libraries`, `assets` and `runtime` folders of a game folder.
void init_internal_dirs(const fs::path& game);

/// Every `.json` file below `folder`, at any depth. What cannot be read is left out.
std::vector<fs::path> list_version_json_files(const fs::path& folder);

/// The versions of a game folder, sorted by name. Never fails.
std::vector<MinecraftDirVersion> list_minecraft_dir_versions(const fs::path& game);

} // namespace zorv::app
