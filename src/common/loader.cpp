/*
 * Turns loader names into values and back, for single loaders and for families of them, and
 * describes both to JSON. One table holds the id, the shown name and the family of the known
 * loaders, and the lookups here read it. A match tries the family names first and hands other text
 * to `Loader::from_str`, which refuses nothing: a text without a row is kept as an `Other` loader.
 * The JSON forms of both types come from `named_form` and differ only in what counts as a known
 * name.
 */
#include "common/loader.h"

#include "base/json/choice.h"
#include "base/name_table.h"

#include <algorithm>
#include <array>

namespace zorv {
namespace {

struct KnownLoader {
    Loader::Kind kind;
    std::string_view id;
    std::string_view display_name;
    // Left out for a loader that belongs to no family; `expand` then does not list it under one.
    LoaderMatch::Family family = LoaderMatch::NoFamily;
};

constexpr auto known_loaders = std::to_array<KnownLoader>({
    {Loader::Vanilla, "vanilla", "Vanilla"},
    {Loader::Forge, "forge", "Forge", LoaderMatch::ForgeLike},
    {Loader::NeoForged, "neoforged", "NeoForged"},
    {Loader::Fabric, "fabric", "Fabric", LoaderMatch::FabricLike},
    {Loader::Quilt, "quilt", "Quilt", LoaderMatch::FabricLike},
    {Loader::LiteLoader, "liteloader", "LiteLoader"},
    {Loader::Risugamis, "risugamis", "Risugami's"},
    {Loader::Rift, "rift", "Rift"},
    {Loader::Paper, "paper", "Paper", LoaderMatch::Bukkit},
    {Loader::Sponge, "sponge", "Sponge"},
    {Loader::SpongeForge, "spongeforge", "SpongeForge", LoaderMatch::ForgeLike},
    {Loader::CraftBukkit, "craftbukkit", "CraftBukkit", LoaderMatch::Bukkit},
    {Loader::Spigot, "spigot", "Spigot", LoaderMatch::Bukkit},
    {Loader::Glowstone, "glowstone", "Glowstone", LoaderMatch::Bukkit},
    {Loader::Pufferfish, "pufferfish", "Pufferfish", LoaderMatch::Bukkit},
    {Loader::Purpur, "purpur", "Purpur", LoaderMatch::Bukkit},
    {Loader::Folia, "folia", "Folia"},
    {Loader::Any, "any", "Any"},
});
// A lock file names a known loader by its number, which is its row here.
static_assert(
    [] {
        for (std::size_t row = 0; row < known_loaders.size(); ++row)
            if (known_loaders[row].kind != static_cast<Loader::Kind>(row))
                return false;
        // `Other` is numbered right after the last known loader, so this catches a row missing at
        // the end, which the loop alone would let through.
        return known_loaders.size() == Loader::Other;
    }(),
    "a row for each known loader, in the order of their numbers");

// `NoFamily` has no row, so no text reads as it, and `LoaderMatch::id` must deal with it before
// asking for a name.
constexpr auto family_names = std::to_array<Named<LoaderMatch::Family>>({
    {"fabriclike", LoaderMatch::FabricLike},
    {"forgelike", LoaderMatch::ForgeLike},
    {"bukkit", LoaderMatch::Bukkit},
});

// Null for `Other`, which has no row; `id` and `display_name` then fall back on the text that was
// read.
const KnownLoader* find_known(Loader::Kind kind) {
    const auto found = std::ranges::find(known_loaders, kind, &KnownLoader::kind);
    return found == known_loaders.end() ? nullptr : &*found;
}

/// Any string is a name, but only a known name may also be written `{"name": null}`.
template <class T>
json::Form<T> named_form(std::string_view type, bool (*is_known)(const T&)) {
    const auto read_string = [](const json::Value& value) { return T::from_str(json::expect_string(value)); };
    const auto read_key = [is_known](const json::Value& value) {
        const auto& members = json::expect_object(value);
        // The size is tested first, so `front()` is not called on an empty object. `{"quilt":
        // null}` passes, while `{"abc": null}` is refused although the string "abc" would be read.
        if (members.size() != 1 || !members.front().value.is_null() ||
            !is_known(T::from_str(members.front().key)))
            json::refuse_type(value, "a known name");
        return T::from_str(members.front().key);
    };
    // The form outlives this call, so it holds copies of the readers. `type` is still a view, and
    // its text must live as long as the form: both callers pass a literal.
    return {[=](const json::Value& value) { return json::first_fit<T>(value, type, read_string, read_key); },
            [](const T& item) { return json::Value{item.id()}; }};
}

} // namespace

Loader Loader::from_str(std::string_view text) {
    // A second spelling that is only read: `id` writes such a loader back as "neoforged".
    if (text == "neoforge")
        return NeoForged;
    if (const auto found = std::ranges::find(known_loaders, text, &KnownLoader::id);
        found != known_loaders.end())
        return found->kind;
    // The text is kept as it came and takes part in comparison, so two unknown loaders are equal
    // only when their names are. "Fabric" with a capital ends up here too.
    Loader other{Other};
    other.other_name_ = text;
    return other;
}

std::string Loader::id() const {
    const auto* known = find_known(kind_);
    return known ? std::string{known->id} : other_name_;
}

std::string Loader::display_name() const {
    const auto* known = find_known(kind_);
    return known ? std::string{known->display_name} : other_name_;
}

LoaderMatch LoaderMatch::from_str(std::string_view text) {
    // Without this step "bukkit" would become an `Other` loader of that name, not the family.
    if (const auto family = find_named(family_names, text))
        return *family;
    return Loader::from_str(text);
}

std::string LoaderMatch::id() const {
    return family_ == NoFamily ? loader_.id() : std::string{name_in(family_names, family_)};
}

// `FabricLike` gives Fabric and Quilt, in table order. A single loader gives just itself, and so
// does `Any`, which is not spread out into the others.
std::vector<Loader> LoaderMatch::expand() const {
    if (family_ == NoFamily)
        return {loader_};
    std::vector<Loader> members;
    for (const auto& known : known_loaders)
        if (known.family == family_)
            members.emplace_back(known.kind);
    return members;
}

bool LoaderMatch::matches(const Loader& loader) const {
    // The `Any` tested here is the argument. A match that itself holds `Any` expands to that one
    // loader, and so does not match Fabric.
    return loader == Loader::Any || std::ranges::count(expand(), loader) > 0;
}

json::Form<Loader> describe(json::Tag<Loader>) {
    return named_form<Loader>("Loader", [](const Loader& loader) { return loader.kind() != Loader::Other; });
}

json::Form<LoaderMatch> describe(json::Tag<LoaderMatch>) {
    return named_form<LoaderMatch>("LoaderMatch", [](const LoaderMatch& match) {
        // A family has no single loader and counts as known; testing for null first also keeps the
        // second half from dereferencing it.
        return !match.loader() || match.loader()->kind() != Loader::Other;
    });
}

} // namespace zorv
