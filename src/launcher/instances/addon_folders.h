#pragma once

#include "base/safe_paths.h"
#include "common/package_kinds.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::launcher {

struct Instance;

/// What decides, beside the instance, where its addons go.
struct AddonPlacement {
    /// The folder names of the worlds that receive datapacks. Without any, all worlds do.
    std::span<const std::string> worlds{};
    std::string_view minecraft_version{};
    /// Every Minecraft version, oldest first.
    std::span<const std::string> versions{};
};

/// The folders that addons of this kind go to. None for a modpack, or for an instance without a game folder.
std::vector<fs::path> addon_kind_dir(AddonKind kind, const Instance& instance,
                                     const AddonPlacement& placement);

/// Datapacks go only inside the game folder, once links are followed. Fails, naming the setting, for a
/// datapack folder, or a world that a package names, that leads elsewhere.
void check_datapack_folders(const Instance& instance);

/// Whether `folder` is one that addons of `kind` go to, for any worlds and game version; a world's datapacks
/// folder must also lead into the game folder. What the launcher removes of its own lies directly in such a
/// folder, or in the one that the player's link of it leads to.
bool is_addon_folder(const fs::path& folder, AddonKind kind, const Instance& instance);

/// The folders of the kinds whose folder the player may link to one elsewhere: all kinds' but datapacks'.
std::vector<fs::path> linkable_addon_folders(const Instance& instance);

struct InstalledAddonFile {
    AddonKind kind = AddonKind::Mod;
    fs::path path{};
};

/// The addon files that lie in the instance's folders, whoever put them there: kind by kind, and by name
/// within a folder. What cannot be read is passed over.
std::vector<InstalledAddonFile> find_addon_files(const Instance& instance);

} // namespace zorv::launcher
