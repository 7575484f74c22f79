/*
 * Builds the path of each of the game's files from the configured folders, without touching the
 * files themselves. Wherever a version id becomes part of a path it passes through safe_join, so a
 * new location that takes an id must do the same.
 */
#include "game/file_locations.h"

#include <string>

namespace zorv::game {
namespace {

fs::path versions_dir(const Paths& paths) {
    return paths.internal / "versions";
}

// The suffix is appended before the join, so the whole file name is checked as one: "1.21.1" and
// ".json" give "1.21.1.json" in `folder`.
fs::path named_after(const fs::path& folder, std::string_view version, std::string_view suffix) {
    return safe_join(folder, std::string{version}.append(suffix));
}

} // namespace

fs::path version_manifest_path(const Paths& paths) {
    return versions_dir(paths) / "manifest.json";
}

fs::path client_meta_path(const Paths& paths, std::string_view version) {
    return named_after(versions_dir(paths), version, ".json");
}

fs::path game_jar_path(const Paths& paths, std::string_view version) {
    return named_after(paths.jars, version, "_client.jar");
}

// Lies in the version's own folder, beside its natives, and not next to its ".json".
fs::path log_config_path(const Paths& paths, std::string_view version) {
    return safe_join(versions_dir(paths), version) / "logging.xml";
}

fs::path native_jars_dir(const Paths& paths) {
    return paths.internal / "natives";
}

fs::path natives_dir(const Paths& paths, std::string_view version) {
    return safe_join(versions_dir(paths), version) / "natives";
}

fs::path asset_index_path(const Paths& paths, std::string_view version) {
    return named_after(paths.assets / "indexes", version, ".json");
}

fs::path asset_objects_dir(const Paths& paths) {
    return paths.assets / "objects";
}

fs::path legacy_assets_dir(const Paths& paths) {
    return paths.assets / "virtual" / "legacy";
}

} // namespace zorv::game
