#include "common/package_category.h"

#include "base/json/choice.h"
#include "base/name_table.h"

#include <array>

namespace zorv {
namespace {

using enum PackageCategory;

constexpr auto category_names = std::to_array<Named<PackageCategory>>({
    {"adventure", Adventure},
    {"atmosphere", Atmosphere},
    {"audio", Audio},
    {"blocks", Blocks},
    {"building", Building},
    {"cartoon", Cartoon},
    {"challenge", Challenge},
    {"combat", Combat},
    {"compatability", Compatability},
    {"decoration", Decoration},
    {"economy", Economy},
    {"entities", Entities},
    {"equipment", Equipment},
    {"exploration", Exploration},
    {"extensive", Extensive},
    {"fantasy", Fantasy},
    {"fonts", Fonts},
    {"food", Food},
    {"game_mechanics", GameMechanics},
    {"gui", Gui},
    {"items", Items},
    {"language", Language},
    {"library", Library},
    {"lightweight", Lightweight},
    {"magic", Magic},
    {"minigame", Minigame},
    {"mobs", Mobs},
    {"multiplayer", Multiplayer},
    {"optimization", Optimization},
    {"realistic", Realistic},
    {"simplistic", Simplistic},
    {"space", Space},
    {"social", Social},
    {"storage", Storage},
    {"structures", Structures},
    {"technology", Technology},
    {"transportation", Transportation},
    {"tweaks", Tweaks},
    {"utility", Utility},
    {"vanilla_plus", VanillaPlus},
    {"worldgen", Worldgen},
});

} // namespace

std::string_view to_string(PackageCategory category) {
    return name_in(category_names, category);
}

std::optional<PackageCategory> parse_package_category(std::string_view name) {
    return find_named(category_names, name);
}

json::Form<PackageCategory> describe(json::Tag<PackageCategory>) {
    return json::enumeration<PackageCategory>("PackageCategory", category_names);
}

} // namespace zorv
