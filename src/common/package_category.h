#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv {

/// Packages may give a value by its number, so each keeps the one it has.
enum class PackageCategory {
    Adventure = 0,
    Atmosphere = 1,
    Audio = 2,
    Blocks = 3,
    Building = 4,
    Cartoon = 5,
    Challenge = 6,
    Combat = 7,
    Compatability = 8, ///< Spelled as published packages spell it.
    Decoration = 9,
    Economy = 10,
    Entities = 11,
    Equipment = 12,
    Exploration = 13,
    Extensive = 14,
    Fantasy = 15,
    Fonts = 16,
    Food = 17,
    GameMechanics = 18,
    Gui = 19,
    Items = 20,
    Language = 21,
    Library = 22,
    Lightweight = 23,
    Magic = 24,
    Minigame = 25,
    Mobs = 26,
    Multiplayer = 27,
    Optimization = 28,
    Realistic = 29,
    Simplistic = 30,
    Space = 31,
    Social = 32,
    Storage = 33,
    Structures = 34,
    Technology = 35,
    Transportation = 36,
    Tweaks = 37,
    Utility = 38,
    VanillaPlus = 39,
    Worldgen = 40,
};

/// The name that JSON and package scripts use: "game_mechanics".
std::string_view to_string(PackageCategory category);
std::optional<PackageCategory> parse_package_category(std::string_view name);

json::Form<PackageCategory> describe(json::Tag<PackageCategory>);

} // namespace zorv
