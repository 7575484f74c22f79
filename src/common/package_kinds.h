#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv {

/// Packages may give a value by its number, so each keeps the one it has.
enum class PackageStability { Stable = 0, Latest = 1 };

/// Packages may give a value by its number, so each keeps the one it has.
enum class PackageType {
    Mod = 0,
    ResourcePack = 1,
    Datapack = 2,
    Plugin = 3,
    Shader = 4,
    Bundle = 5,
    Modpack = 6
};

/// Packages may give a value by its number, so each keeps the one it has.
enum class AddonKind { ResourcePack = 0, Mod = 1, Plugin = 2, Shader = 3, Datapack = 4, Modpack = 5 };

/// The names that JSON and package scripts use: "stable", "resource_pack".
std::string_view to_string(PackageType type);
std::string_view to_string(AddonKind kind);

std::optional<PackageStability> parse_package_stability(std::string_view name);
std::optional<PackageType> parse_package_type(std::string_view name);
std::optional<AddonKind> parse_addon_kind(std::string_view name);

json::Form<PackageStability> describe(json::Tag<PackageStability>);
json::Form<PackageType> describe(json::Tag<PackageType>);
json::Form<AddonKind> describe(json::Tag<AddonKind>);

} // namespace zorv
