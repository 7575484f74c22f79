#include "common/package_kinds.h"

#include "base/json/choice.h"
#include "base/name_table.h"

#include <array>

namespace zorv {
namespace {

constexpr auto stability_names = std::to_array<Named<PackageStability>>({
    {"stable", PackageStability::Stable},
    {"latest", PackageStability::Latest},
});

constexpr auto type_names = std::to_array<Named<PackageType>>({
    {"mod", PackageType::Mod},
    {"resource_pack", PackageType::ResourcePack},
    {"datapack", PackageType::Datapack},
    {"plugin", PackageType::Plugin},
    {"shader", PackageType::Shader},
    {"bundle", PackageType::Bundle},
    {"modpack", PackageType::Modpack},
});

constexpr auto kind_names = std::to_array<Named<AddonKind>>({
    {"resource_pack", AddonKind::ResourcePack},
    {"mod", AddonKind::Mod},
    {"plugin", AddonKind::Plugin},
    {"shader", AddonKind::Shader},
    {"datapack", AddonKind::Datapack},
    {"modpack", AddonKind::Modpack},
});

} // namespace

std::optional<PackageStability> parse_package_stability(std::string_view name) {
    return find_named(stability_names, name);
}

json::Form<PackageStability> describe(json::Tag<PackageStability>) {
    return json::enumeration<PackageStability>("PackageStability", stability_names);
}

std::string_view to_string(PackageType type) {
    return name_in(type_names, type);
}

std::optional<PackageType> parse_package_type(std::string_view name) {
    return find_named(type_names, name);
}

json::Form<PackageType> describe(json::Tag<PackageType>) {
    return json::enumeration<PackageType>("PackageType", type_names);
}

std::string_view to_string(AddonKind kind) {
    return name_in(kind_names, kind);
}

std::optional<AddonKind> parse_addon_kind(std::string_view name) {
    return find_named(kind_names, name);
}

json::Form<AddonKind> describe(json::Tag<AddonKind>) {
    return json::enumeration<AddonKind>("AddonKind", kind_names);
}

} // namespace zorv
