#include "launcher/instances/world_files.h"

#include "base/error.h"
#include "base/files.h"
#include "common/io_settings.h"
#include "platform/file_system.h"

#include <utility>
#include <vector>

namespace zorv::launcher {
namespace {

bool is_link(const fs::path& path) {
    return platform::entry_kind(path) == platform::EntryKind::Link;
}

/// A world may be a link too. One that leads outside the game folder is no world of the instance's, and is
/// added to `outward`.
std::vector<fs::path> worlds_in(const fs::path& saves, const fs::path& game, std::set<fs::path>* outward) {
    std::vector<fs::path> worlds;
    for (const auto& entry : fs::directory_iterator{saves}) {
        const auto kind = platform::entry_kind(entry.path());
        std::error_code unreadable;
        if (kind == platform::EntryKind::Link && fs::is_directory(entry.path(), unreadable)) {
            if (leads_inside(entry.path(), game))
                worlds.push_back(entry.path());
            else if (outward)
                outward->insert(entry.path());
        } else if (kind == platform::EntryKind::Folder) {
            worlds.push_back(entry.path());
        }
    }
    return worlds;
}

/// A link counts as what it leads to, if that is in the game folder. `ancestors` keeps one that leads upwards
/// from being followed for ever.
void collect_world_files(const fs::path& folder, const fs::path& game, std::set<fs::path> ancestors,
                         std::vector<fs::path>& files, std::set<fs::path>& outward) {
    if (!ancestors.insert(platform::real_path(folder)).second)
        return;
    for (const auto& entry : fs::directory_iterator{folder}) {
        if (is_link(entry.path()) && !leads_inside(entry.path(), game)) {
            outward.insert(entry.path());
            continue;
        }
        std::error_code unreadable;
        if (entry.is_directory(unreadable))
            collect_world_files(entry.path(), game, ancestors, files, outward);
        else
            files.push_back(entry.path());
    }
}

/// The first link on the way from `folder` down to `relative` that leads outside the game folder.
std::optional<fs::path> outward_link_on(const fs::path& folder, const fs::path& relative,
                                        const fs::path& game) {
    auto path = folder;
    for (const auto& part : relative) {
        path /= part;
        if (is_link(path) && !leads_inside(path, game))
            return path;
    }
    return std::nullopt;
}

/// The folder `name` in `folder`, reached beneath the game folder: a link counts as what it leads to, and one
/// that leads outside as none.
std::optional<platform::OpenFolder> folder_below(const platform::OpenFolder& folder, const fs::path& name,
                                                 const platform::OpenFolder& game, bool creating) {
    if (folder.entry_kind(name) != platform::EntryKind::Link)
        return creating ? folder.folder_creating(name) : folder.folder(name);
    const auto link = folder.path() / name;
    return leads_inside(link, game.path()) ? open_folder_inside(game, link) : std::nullopt;
}

/// Links `file` at `relative` in `world`, every folder on the way reached beneath the one above it, so that
/// none swapped for a link meanwhile leads the link elsewhere. False where a link on the way leads outside.
bool share_into(const platform::OpenFolder& world, const fs::path& relative, const fs::path& file,
                const platform::OpenFolder& game, bool replaces) {
    auto folder = world.duplicate();
    for (const auto& part : relative.parent_path()) {
        auto below = folder_below(folder, part, game, true);
        if (!below)
            return false;
        folder = std::move(*below);
    }
    const auto name = relative.filename();
    const auto target = folder.path() / name;
    // Not even a link at the target itself is replaced: it is the player's.
    if (folder.entry_kind(name) == platform::EntryKind::Link && !leads_inside(target, game.path()))
        return false;
    // A shared file may itself lead into this world, and must not be replaced by a link to itself.
    if (!path_exists(target) || (replaces && !fs::equivalent(file, target)))
        link_file(platform::real_path(file), folder, name, get_link_method());
    return true;
}

} // namespace

WorldFiles::WorldFiles(const fs::path& game_dir)
    : game_{game_dir}, saves_{game_dir / "saves"}, shared_{game_dir / "world_files"} {
    for (const auto& folder : {saves_, shared_})
        ignore_failure("sharing names what is missing when it runs", [&] { create_folders(folder); });
}

bool WorldFiles::has_new_worlds() {
    const auto count = worlds_in(saves_, game_, nullptr).size();
    const auto before = std::exchange(world_count_, count);
    return !before || *before < count;
}

void WorldFiles::share(LauncherOutput& output) {
    const bool replaces = !std::exchange(has_shared_, true);
    // Opened once for the whole share, and every world and every folder in one reached beneath it.
    const platform::OpenFolder game{game_};
    std::set<fs::path> outward;
    std::vector<fs::path> files;
    std::vector<fs::path> worlds;
    if (const auto link = outward_link_on(game_, "saves", game_))
        outward.insert(*link);
    else
        worlds = worlds_in(saves_, game_, &outward);
    if (const auto link = outward_link_on(game_, "world_files", game_))
        outward.insert(*link);
    else
        collect_world_files(shared_, game_, {}, files, outward);

    const auto saves = worlds.empty() ? std::nullopt : open_folder_inside(game, saves_);
    for (const auto& world : worlds) {
        ignore_failure(
            "each world gets each shared file on its own, and is tried again when a world is added", [&] {
                // A world that is gone is not made again.
                const auto held = folder_below(saves.value(), world.filename(), game, false);
                if (!held) {
                    outward.insert(world);
                    return;
                }
                for (const auto& file : files) {
                    const auto relative = file.lexically_relative(shared_);
                    ignore_failure("each world gets each shared file on its own", [&] {
                        if (const auto link = outward_link_on(world, relative, game_))
                            outward.insert(*link);
                        else if (!share_into(*held, relative, file, game, replaces))
                            outward.insert(world / relative);
                    });
                }
            });
    }

    for (const auto& link : outward)
        if (passed_over_.insert(link).second)
            output.show(TextKind::Warning,
                        fmt::format("The link '{}' leads outside the game folder, so no world files are "
                                    "shared through it",
                                    to_utf8(link)));
}

} // namespace zorv::launcher
