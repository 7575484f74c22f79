#include "launcher/instances/world_files.h"

#include "base/error.h"
#include "base/files.h"
#include "common/io_settings.h"
#include "platform/file_system.h"

#include <set>
#include <utility>
#include <vector>

namespace zorv::launcher {
namespace {

std::vector<fs::path> worlds_in(const fs::path& saves) {
    std::vector<fs::path> worlds;
    for (const auto& entry : fs::directory_iterator{saves})
        if (platform::entry_kind(entry.path()) == platform::EntryKind::Folder)
            worlds.push_back(entry.path());
    return worlds;
}

/// A link counts as what it leads to. `ancestors` keeps one that leads upwards from being followed for ever.
void collect_world_files(const fs::path& folder, std::set<fs::path> ancestors, std::vector<fs::path>& files) {
    if (!ancestors.insert(platform::real_path(folder)).second)
        return;
    for (const auto& entry : fs::directory_iterator{folder}) {
        std::error_code unreadable;
        if (entry.is_directory(unreadable))
            collect_world_files(entry.path(), ancestors, files);
        else
            files.push_back(entry.path());
    }
}

} // namespace

WorldFiles::WorldFiles(const fs::path& game_dir)
    : saves_{game_dir / "saves"}, shared_{game_dir / "world_files"} {
    for (const auto& folder : {saves_, shared_})
        ignore_failure("sharing names what is missing when it runs", [&] { create_folders(folder); });
}

bool WorldFiles::has_new_worlds() {
    const auto count = worlds_in(saves_).size();
    const auto before = std::exchange(world_count_, count);
    return !before || *before < count;
}

void WorldFiles::share() {
    const bool replaces = !std::exchange(has_shared_, true);
    const auto worlds = worlds_in(saves_);
    std::vector<fs::path> files;
    collect_world_files(shared_, {}, files);

    for (const auto& file : files) {
        for (const auto& world : worlds) {
            ignore_failure(
                "each world gets each shared file on its own, and is tried again when a world is added", [&] {
                    const auto link = world / file.lexically_relative(shared_);
                    // A shared file may itself lead into this world, and must not be replaced by a link to
                    // itself.
                    if (!path_exists(link) || (replaces && !fs::equivalent(file, link)))
                        link_file(platform::real_path(file), link, get_link_method());
                });
        }
    }
}

} // namespace zorv::launcher
