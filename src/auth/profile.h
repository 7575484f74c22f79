#pragma once

#include "base/json/form.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::auth {

enum class CosmeticState { Active, Inactive };

/// The player model that a skin is drawn for.
enum class SkinVariant { Classic, Slim };

/// What skins and capes have in common. In JSON its keys stand beside theirs.
struct Cosmetic {
    std::string id;
    std::optional<std::string> url;
    std::optional<std::string> path;
    CosmeticState state = CosmeticState::Inactive;

    bool operator==(const Cosmetic&) const = default;
};

struct Skin {
    Cosmetic cosmetic;
    SkinVariant variant = SkinVariant::Classic;

    bool operator==(const Skin&) const = default;
};

struct Cape {
    Cosmetic cosmetic;
    std::string alias;

    bool operator==(const Cape&) const = default;
};

/// A player as the game services, or a plugin, describe them.
struct MinecraftUserProfile {
    std::string name;
    std::string id;
    std::vector<Skin> skins;
    std::vector<Cape> capes;

    bool operator==(const MinecraftUserProfile&) const = default;
};

json::Form<CosmeticState> describe(json::Tag<CosmeticState>);
json::Form<SkinVariant> describe(json::Tag<SkinVariant>);
json::Form<Cosmetic> describe(json::Tag<Cosmetic>);
json::Form<Skin> describe(json::Tag<Skin>);
json::Form<Cape> describe(json::Tag<Cape>);
json::Form<MinecraftUserProfile> describe(json::Tag<MinecraftUserProfile>);

} // namespace zorv::auth
