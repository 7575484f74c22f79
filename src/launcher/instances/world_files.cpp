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

/// A file of `world_files`, opened as it was checked, so that what is shared is that file whatever takes the
/// place of its path later.
struct SharedFile {
    fs::path relative;
    /// Where it was found, every link followed.
    fs::path real;
    platform::File file;
};

/// The entries are read beneath `folder`, held, and a link counts as what it leads to, reached beneath the
/// game folder, if that is in it. `ancestors` keeps one that leads upwards from being followed for ever.
void collect_world_files(const platform::OpenFolder& folder, const fs::path& relative,
                         const platform::OpenFolder& game, std::set<fs::path> ancestors,
                         std::vector<SharedFile>& files, std::set<fs::path>& outward) {
    if (!ancestors.insert(folder.real_path()).second)
        return;
    for (const auto& name : folder.names()) {
        ignore_failure("each shared file is shared on its own", [&] {
            const auto path = folder.path() / name;
            std::optional<platform::OpenFolder> holder = folder.duplicate();
            auto entry = name;
            auto kind = folder.entry_kind(name);
            if (kind == platform::EntryKind::Link) {
                if (!leads_inside(path, game.path())) {
                    outward.insert(path);
                    return;
                }
                const auto real = platform::real_path(path);
                holder = open_folder_inside(game, real.parent_path());
                entry = real.filename();
                kind = holder ? holder->entry_kind(entry) : platform::EntryKind::Missing;
            }
            if (kind == platform::EntryKind::Folder)
                collect_world_files(holder->folder(entry), relative / name, game, ancestors, files, outward);
            else if (kind == platform::EntryKind::File)
                if (auto file = holder->try_open_file(entry))
                    files.push_back({relative / name, holder->real_path() / entry, std::move(*file)});
        });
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

/// Links `file` at its place in `world`, every folder on the way reached beneath the one above it, so that
/// none swapped for a link meanwhile leads the link elsewhere. Returns the link that leads outside: one on
/// the way, or the shared file's own path, made one since it was checked.
std::optional<fs::path> share_into(const platform::OpenFolder& world, SharedFile& file,
                                   const fs::path& shared, const platform::OpenFolder& game, bool replaces) {
    auto folder = world.duplicate();
    for (const auto& part : file.relative.parent_path()) {
        auto below = folder_below(folder, part, game, true);
        if (!below)
            return folder.path() / part;
        folder = std::move(*below);
    }
    const auto name = file.relative.filename();
    const auto target = folder.path() / name;
    // Not even a link at the target itself is replaced: it is the player's.
    if (folder.entry_kind(name) == platform::EntryKind::Link && !leads_inside(target, game.path()))
        return target;
    // A shared file may itself lead into this world, and must not be replaced by a link to itself.
    const bool places = !path_exists(target) || (replaces && !file.file.is_at(target));
    if (places && !link_checked_file(file.real, file.file, folder, name, get_link_method()))
        return shared / file.relative;
    return std::nullopt;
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
    std::vector<SharedFile> files;
    std::vector<fs::path> worlds;
    if (const auto link = outward_link_on(game_, "saves", game_))
        outward.insert(*link);
    else
        worlds = worlds_in(saves_, game_, &outward);
    if (const auto link = outward_link_on(game_, "world_files", game_))
        outward.insert(*link);
    else if (const auto shared = open_folder_inside(game, shared_))
        collect_world_files(*shared, {}, game, {}, files, outward);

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
                for (auto& file : files) {
                    ignore_failure("each world gets each shared file on its own", [&] {
                        if (const auto link = outward_link_on(world, file.relative, game_))
                            outward.insert(*link);
                        else if (const auto passed = share_into(*held, file, shared_, game, replaces))
                            outward.insert(*passed);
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
