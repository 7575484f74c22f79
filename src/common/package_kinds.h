#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv {

enum class PackageStability { Stable, Latest };

enum class PackageType { Mod, ResourcePack, Datapack, Plugin, Shader, Bundle, Modpack };

enum class AddonKind { ResourcePack, Mod, Plugin, Shader, Datapack, Modpack };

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
