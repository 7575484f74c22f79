#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv {

enum class PackageCategory {
    Adventure,
    Atmosphere,
    Audio,
    Blocks,
    Building,
    Cartoon,
    Challenge,
    Combat,
    Compatability, ///< Spelled as published packages spell it.
    Decoration,
    Economy,
    Entities,
    Equipment,
    Exploration,
    Extensive,
    Fantasy,
    Fonts,
    Food,
    GameMechanics,
    Gui,
    Items,
    Language,
    Library,
    Lightweight,
    Magic,
    Minigame,
    Mobs,
    Multiplayer,
    Optimization,
    Realistic,
    Simplistic,
    Space,
    Social,
    Storage,
    Structures,
    Technology,
    Transportation,
    Tweaks,
    Utility,
    VanillaPlus,
    Worldgen,
};

/// The name that JSON and package scripts use: "game_mechanics".
std::string_view to_string(PackageCategory category);
std::optional<PackageCategory> parse_package_category(std::string_view name);

json::Form<PackageCategory> describe(json::Tag<PackageCategory>);

} // namespace zorv
