#pragma once

#include "base/json/form.h"

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

/// A mod loader: one of those we know by name (`loader == Loader::Fabric`), or any other.
class Loader {
public:
    /// Lock files may hold a known loader as its number, so each keeps the one it has.
    enum Kind {
        Vanilla = 0,
        Forge = 1,
        NeoForged = 2,
        Fabric = 3,
        Quilt = 4,
        LiteLoader = 5,
        Risugamis = 6,
        Rift = 7,
        Paper = 8,
        Sponge = 9,
        SpongeForge = 10,
        CraftBukkit = 11,
        Spigot = 12,
        Glowstone = 13,
        Pufferfish = 14,
        Purpur = 15,
        Folia = 16,
        Any = 17,
        Other = 18,
    };

    Loader() = default;
    Loader(Kind kind) : kind_{kind} {}

    /// Exact and case-sensitive; an unknown text becomes an `Other` loader of that name.
    static Loader from_str(std::string_view text);

    Kind kind() const { return kind_; }
    /// The text that `from_str` reads and JSON holds: "neoforged".
    std::string id() const;
    /// The name shown to the player: "NeoForged".
    std::string display_name() const;

    auto operator<=>(const Loader&) const = default;

private:
    Kind kind_ = Vanilla;
    std::string other_name_;
};

/// One loader, or a family of loaders that run each other's mods.
class LoaderMatch {
public:
    enum Family { NoFamily, FabricLike, ForgeLike, Bukkit };

    LoaderMatch() = default;
    LoaderMatch(Family family) : family_{family} {}
    LoaderMatch(Loader loader) : loader_{std::move(loader)} {}
    LoaderMatch(Loader::Kind kind) : loader_{kind} {}

    static LoaderMatch from_str(std::string_view text);

    Family family() const { return family_; }
    /// The one loader meant, or null for a family.
    const Loader* loader() const { return family_ == NoFamily ? &loader_ : nullptr; }
    /// The text that `from_str` reads and JSON holds: "fabriclike".
    std::string id() const;
    /// Every loader that this stands for.
    std::vector<Loader> expand() const;
    /// `Loader::Any` is matched by everything.
    bool matches(const Loader& loader) const;

    auto operator<=>(const LoaderMatch&) const = default;

private:
    Family family_ = NoFamily;
    Loader loader_;
};

json::Form<Loader> describe(json::Tag<Loader>);
json::Form<LoaderMatch> describe(json::Tag<LoaderMatch>);

} // namespace zorv
