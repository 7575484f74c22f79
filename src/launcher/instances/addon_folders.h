#pragma once

#include "base/paths.h"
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

struct InstalledAddonFile {
    AddonKind kind = AddonKind::Mod;
    fs::path path{};
};

/// The addon files that lie in the instance's folders, whoever put them there: kind by kind, and by name
/// within a folder. What cannot be read is passed over.
std::vector<InstalledAddonFile> find_addon_files(const Instance& instance);

} // namespace zorv::launcher
