#include "launcher/instances/addon_folders.h"

#include "common/version_pattern.h"
#include "launcher/instances/instance.h"
#include "pkg/addon.h"

#include <algorithm>

namespace zorv::launcher {
namespace {

constexpr const char* resource_packs = "resourcepacks";
constexpr const char* texture_packs = "texturepacks";

bool has_resource_packs(const AddonPlacement& placement) {
    return VersionPattern{VersionPattern::Kind::After, "13w24a"}.matches(placement.minecraft_version,
                                                                         placement.versions);
}

std::vector<fs::path> datapack_folders(const Instance& instance, std::span<const std::string> worlds) {
    const fs::path& game = *instance.game_dir;
    if (const auto& configured = instance.config.datapack_folder)
        return {game / to_path(*configured)};
    if (worlds.empty())
        return {game / "world_files" / "datapacks"};

    std::vector<fs::path> folders;
    for (const std::string& world : worlds)
        folders.push_back(game / "saves" / to_path(world) / "datapacks");
    return folders;
}

void append_addon_files(std::vector<InstalledAddonFile>& found, AddonKind kind, const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code unreadable;
    for (fs::directory_iterator entry{folder, unreadable}; !unreadable && entry != fs::directory_iterator{};
         entry.increment(unreadable)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) &&
            pkg::addon_file_has_expected_extension(kind, to_utf8(entry->path().filename())))
            files.push_back(entry->path());
    }
    std::ranges::sort(files);
    for (fs::path& file : files)
        found.push_back({kind, std::move(file)});
}

} // namespace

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

std::vector<InstalledAddonFile> find_addon_files(const Instance& instance) {
    std::vector<InstalledAddonFile> found;
    if (!instance.game_dir)
        return found;
    for (const AddonKind kind : {AddonKind::Mod, AddonKind::Datapack, AddonKind::Plugin})
        append_addon_files(found, kind, addon_kind_dir(kind, instance, {}).front());
    for (const char* folder : {resource_packs, texture_packs})
        append_addon_files(found, AddonKind::ResourcePack, *instance.game_dir / folder);
    append_addon_files(found, AddonKind::Shader, addon_kind_dir(AddonKind::Shader, instance, {}).front());
    return found;
}

} // namespace zorv::launcher
