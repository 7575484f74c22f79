/*
 * Brings what the player already has in the game's own folder into the launcher's store, and
 * presents the versions there as instances. An import resolves the folder, places each version's
 * jar and document, announces new jars, then walks the libraries and assets recursively. Failures
 * of single files are logged and passed over, while a stop request ends the import. The lookups
 * list the versions afresh at each call and keep no state here.
 */
#include "app/game_folder.h"

#include "app/back_state.h"
#include "base/error.h"
#include "base/files.h"
#include "common/identifier.h"
#include "common/loader.h"
#include "config/ids.h"
#include "game/file_locations.h"
#include "platform/file_system.h"

#include <set>

namespace zorv::app {
namespace {

/// Whether there was nothing at `to` before.
bool link_or_copy_file(const fs::path& from, const fs::path& to) {
    // Also false when `from` is no regular file, so a version folder without its jar does not
    // count as an added one.
    if (!fs::is_regular_file(from) || platform::entry_kind(to) != platform::EntryKind::Missing)
        return false;
    create_folders(to.parent_path());
    // A hard link costs no space but cannot cross file systems, hence the copy as a second way. If
    // the link fails and `to` exists all the same, something else has put it there meanwhile, and
    // it is left alone.
    if (const auto failure = attempt([&] { platform::create_hard_link(platform::real_path(from), to); });
        failure && !path_exists(to)) {
        log_dropped_failure("the file is copied instead", *failure);
        copy_whole_file(from, to);
    }
    return true;
}

std::set<fs::path> names_in(const fs::path& folder) {
    std::set<fs::path> names;
    // A folder that cannot be listed gives an empty set. Nothing is overwritten even then, since
    // `link_or_copy_file` checks each target itself.
    for (const auto& entry : entries_or_none(folder, "each file is looked for on its own instead"))
        names.insert(entry.path().filename());
    return names;
}

// Runs at every start over thousands of files that are all in place, so it compares listings and asks the
// system about no single one of them.
void import_minecraft_dir_files(const fs::path& from, const fs::path& to, const std::stop_token& stop) {
    const auto present = names_in(to);
    for (const auto& entry :
         entries_or_none(from, "a folder of the game's that cannot be listed is not imported")) {
        // Stands outside `ignore_failure`, so that a stop is not passed over like the failure of
        // one file. Each level of the recursion checks again at its next entry.
        throw_if_cancelled(stop);
        const auto name = entry.path().filename();
        ignore_failure(
            "each file of the game folder is imported on its own, and one that fails is fetched when needed",
            [&] {
                // `is_directory` follows symbolic links, so the entry's own kind is asked as well.
                // A directory that fails the second test falls through to `link_or_copy_file`,
                // which turns it away as no regular file.
                if (entry.is_directory() && platform::entry_kind(entry) == platform::EntryKind::Folder)
                    import_minecraft_dir_files(entry.path(), to / name, stop);
                else if (!present.contains(name))
                    link_or_copy_file(entry.path(), to / name);
            });
    }
}

} // namespace

fs::path resolve_minecraft_dir(const BackState& back, LauncherOutput& output) {
    // An empty setting counts the same as none: both mean the standard folder.
    const auto chosen = back.load_launcher_data(output).custom_minecraft_dir.value_or("");
    auto folder = chosen.empty() ? minecraft_dir() : to_path(chosen);
    init_internal_dirs(folder);
    return folder;
}

std::vector<MinecraftDirVersion> game_folder_versions(const BackState& back, LauncherOutput& output) {
    std::vector<MinecraftDirVersion> versions;
    ignore_failure("an unreadable game folder offers no versions of its own",
                   [&] { versions = list_minecraft_dir_versions(resolve_minecraft_dir(back, output)); });
    return versions;
}

void import_game_folder(BackState& back, const Job& job) {
    const auto folder = resolve_minecraft_dir(back, job.output);
    bool added_jar = false;
    for (const auto& version : list_minecraft_dir_versions(folder)) {
        throw_if_cancelled(job.stop);
        // Jar and document are tried separately, so that failing to place one does not hold back
        // the other.
        ignore_failure("a version that cannot be imported is downloaded when it is played", [&] {
            added_jar |= link_or_copy_file(version.jar_path, game::game_jar_path(back.paths, version.name));
        });
        ignore_failure("a version document that cannot be imported is downloaded when it is played", [&] {
            link_or_copy_file(version.json_path, game::client_meta_path(back.paths, version.name));
        });
    }
    if (added_jar)
        back.invalidate(InvalidateTarget::Versions);
    import_minecraft_dir_files(libraries_dir(folder), back.paths.libraries, job.stop);
    import_minecraft_dir_files(assets_dir(folder), back.paths.assets, job.stop);
}

std::string instance_id_for_version(std::string_view name) {
    return is_valid_identifier(name) ? std::string{name} : config::sanitize_id(name);
}

config::InstanceConfig instance_for_version(std::string name, std::string game_version, std::string loader) {
    return {.type = Side::Client,
            .name = std::move(name),
            .version = game::MinecraftVersion::parse(std::move(game_version)),
            .loader = std::move(loader)};
}

// A version that names a parent runs that parent's game version: one called `1.20.1-forge` that
// inherits from `1.20.1` with loader `forge` keeps its own name but gets version `1.20.1`. Without
// a parent or loader, the name itself is the game version and the loader is vanilla.
config::InstanceConfig instance_for_version(const MinecraftDirVersion& version) {
    return instance_for_version(version.name,
                                version.inherits_from.value_or(version.name),
                                version.loader.value_or(Loader{Loader::Vanilla}.id()));
}

std::optional<config::InstanceConfig> find_game_folder_instance(std::string_view id, const BackState& back,
                                                                LauncherOutput& output) {
    // Sanitising cannot be undone, so each version's id is worked out and compared. If two names
    // come to the same id, the first one listed wins.
    for (const auto& version : game_folder_versions(back, output))
        if (instance_id_for_version(version.name) == id)
            return instance_for_version(version);
    return std::nullopt;
}

} // namespace zorv::app
