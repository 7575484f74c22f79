/*
 * Maps each kind of addon to its folders within an instance's game folder, and answers the reverse
 * question of whether a folder belongs to a kind. Both directions, the check of the settings and
 * the search for installed files build on the same small path helpers, so a changed folder name or
 * rule has to hold for all of them. Datapacks are the special case: a configured folder replaces
 * the worlds' folders everywhere. The helpers that dereference `game_dir` rely on the public
 * functions having checked it first.
 */
#include "launcher/instances/addon_folders.h"

#include "base/error.h"
#include "common/version_pattern.h"
#include "launcher/instances/instance.h"
#include "pkg/addon.h"

#include <algorithm>

namespace zorv::launcher {
namespace {

constexpr const char* resource_packs = "resourcepacks";
constexpr const char* texture_packs = "texturepacks";

// The answer depends on the version's place in `placement.versions`: with a full list, 1.5.2 comes
// before the snapshot and gets `texturepacks`, while 1.7.10 gets `resourcepacks`. Functions here
// that have no version to go by use both names instead.
bool has_resource_packs(const AddonPlacement& placement) {
    return VersionPattern{VersionPattern::Kind::After, "13w24a"}.matches(placement.minecraft_version,
                                                                         placement.versions);
}

// The setting is taken relative to the game folder, but `/` on paths lets an absolute right side
// replace the left one, and `..` is kept as written. The result may therefore lie elsewhere, which
// is what `check_datapack_folders` looks for.
std::optional<fs::path> configured_datapack_folder(const Instance& instance) {
    if (const auto& configured = instance.config.datapack_folder)
        return *instance.game_dir / to_path(*configured);
    return std::nullopt;
}

fs::path world_datapack_folder(const fs::path& game, const std::string& world) {
    return game / "saves" / to_path(world) / "datapacks";
}

// The configured folder is the only one when it is set, whatever the worlds. Otherwise the worlds
// \"a\" and \"b\" give `saves/a/datapacks` and `saves/b/datapacks`, and no worlds give the single
// `world_files/datapacks`. The result is thus never empty.
std::vector<fs::path> datapack_folders(const Instance& instance, std::span<const std::string> worlds) {
    const fs::path& game = *instance.game_dir;
    if (auto configured = configured_datapack_folder(instance))
        return {std::move(*configured)};
    if (worlds.empty())
        return {game / "world_files" / "datapacks"};

    std::vector<fs::path> folders;
    for (const std::string& world : worlds)
        folders.push_back(world_datapack_folder(game, world));
    return folders;
}

/// An empty datapack folder is the game folder itself.
bool leads_into(const fs::path& folder, const fs::path& game) {
    return is_same_path(folder.lexically_normal(), game) || leads_inside(folder, game);
}

void append_addon_files(std::vector<InstalledAddonFile>& found, AddonKind kind, const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code unreadable;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing, and
    // files found before a later error are kept. Subfolders are not entered, though a link to a
    // regular file counts as one.
    for (fs::directory_iterator entry{folder, unreadable}; !unreadable && entry != fs::directory_iterator{};
         entry.increment(unreadable)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) &&
            pkg::addon_file_has_expected_extension(kind, to_utf8(entry->path().filename())))
            files.push_back(entry->path());
    }
    // Directory iteration has no defined order. Sorting a list of this folder's files alone leaves
    // what earlier calls put into `found` in its place.
    std::ranges::sort(files);
    for (fs::path& file : files)
        found.push_back({kind, std::move(file)});
}

} // namespace

// With a game folder, mods, plugins and shaders give exactly one folder whatever the placement,
// and so do datapacks without worlds. Callers in this file that take `front()` depend on that.
std::vector<fs::path> addon_kind_dir(AddonKind kind, const Instance& instance,
                                     const AddonPlacement& placement) {
    if (!instance.game_dir)
        return {};
    const fs::path& game = *instance.game_dir;
    switch (kind) {
    case AddonKind::Mod: return {game / "mods"};
    case AddonKind::Plugin: return {game / "plugins"};
    case AddonKind::Shader: return {game / "shaderpacks"};
    case AddonKind::ResourcePack:
        return {game / (has_resource_packs(placement) ? resource_packs : texture_packs)};
    case AddonKind::Datapack: return datapack_folders(instance, placement.worlds);
    case AddonKind::Modpack: break;
    }
    return {};
}

void check_datapack_folders(const Instance& instance) {
    if (!instance.game_dir)
        return;
    const fs::path& game = *instance.game_dir;
    if (const auto configured = configured_datapack_folder(instance)) {
        if (!leads_into(*configured, game))
            fail("The datapack folder '{}' of instance '{}' leads outside its game folder '{}'; set "
                 "`datapack_folder` to a folder inside it",
                 *instance.config.datapack_folder,
                 instance.id,
                 to_utf8(game));
        // The worlds go unchecked here because `datapack_folders` ignores them once a folder is
        // configured.
        return;
    }
    for (const auto& package : instance.packages)
        for (const auto& world : package.worlds) {
            // The world `../../x` leaves the game folder and fails here. One such as `a/b` stays
            // inside it and is left to the next check, since `is_addon_folder` recognises a
            // datapacks folder only directly beneath a folder of `saves`.
            if (!leads_inside(world_datapack_folder(game, world), game))
                fail("The world '{}' in the `worlds` of package {} of instance '{}' leads outside its game "
                     "folder '{}'; name a world of its `saves` folder there",
                     world,
                     package.req.full_text(),
                     instance.id,
                     to_utf8(game));
            if (!is_plain_name(world))
                fail("The world '{}' in the `worlds` of package {} of instance '{}' is not the name of a "
                     "folder; "
                     "name a world of the `saves` folder of '{}' there",
                     world,
                     package.req.full_text(),
                     instance.id,
                     to_utf8(game));
        }
}

bool is_addon_folder(const fs::path& folder, AddonKind kind, const Instance& instance) {
    if (!instance.game_dir)
        return false;
    const fs::path& game = *instance.game_dir;
    // A trailing separator survives normalisation as an empty file name: `/g/mods/` is cut to
    // `/g/mods`, so that the comparisons and the steps up to the parent below start from the
    // folder's real name.
    auto normal = folder.lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    const auto is = [&](const fs::path& candidate) { return is_same_path(normal, candidate); };
    bool is_kinds = false;
    switch (kind) {
    case AddonKind::ResourcePack: is_kinds = is(game / resource_packs) || is(game / texture_packs); break;
    case AddonKind::Datapack:
        // For `/g/saves/a/datapacks`, two steps up is `/g/saves`, so it counts; for
        // `/g/saves/a/b/datapacks` it is `/g/saves/a`, so it does not. With a configured folder,
        // neither is considered.
        if (const auto configured = configured_datapack_folder(instance))
            is_kinds = is(*configured);
        else
            // Any world's, since the lock file does not say which worlds a package had.
            is_kinds = is(game / "world_files" / "datapacks") ||
                       (normal.filename() == "datapacks" &&
                        is_same_path(normal.parent_path().parent_path(), game / "saves"));
        break;
    case AddonKind::Mod:
    case AddonKind::Plugin:
    case AddonKind::Shader: is_kinds = is(addon_kind_dir(kind, instance, {}).front()); break;
    case AddonKind::Modpack: return false;
    }
    // The player may link a kind's folder to where they keep such addons, and its replaced addons go there
    // too, beneath where it led as the operation began. A world's datapacks stay in the game's.
    return is_kinds && (kind != AddonKind::Datapack || leads_into(normal, game));
}

std::vector<fs::path> linkable_addon_folders(const Instance& instance) {
    if (!instance.game_dir)
        return {};
    const fs::path& game = *instance.game_dir;
    // Both names for packs are listed, since the instance is given here without the version list
    // that would choose between them.
    return {
        game / "mods", game / "plugins", game / "shaderpacks", game / resource_packs, game / texture_packs};
}

std::vector<InstalledAddonFile> find_addon_files(const Instance& instance) {
    std::vector<InstalledAddonFile> found;
    if (!instance.game_dir)
        return found;
    // The empty placement names no worlds, so datapacks too come down to one folder and `front()`
    // holds for all three kinds.
    for (const AddonKind kind : {AddonKind::Mod, AddonKind::Datapack, AddonKind::Plugin})
        append_addon_files(found, kind, addon_kind_dir(kind, instance, {}).front());
    // Asking `addon_kind_dir` would need a version to pick one name; looking in both finds packs
    // under either.
    for (const char* folder : {resource_packs, texture_packs})
        append_addon_files(found, AddonKind::ResourcePack, *instance.game_dir / folder);
    append_addon_files(found, AddonKind::Shader, addon_kind_dir(AddonKind::Shader, instance, {}).front());
    return found;
}

} // namespace zorv::launcher
