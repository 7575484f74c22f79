/*
 * Reads a Quick Play target from prefixed text, and converts one to and from the JSON kept in the
 * configuration. The JSON side goes through the variant Stored, which has one struct for each kind
 * that can be stored; read_stored and write_stored translate between it and QuickPlay. A server
 * target comes only from the text side, so writing one as JSON throws.
 */
#include "game/quick_play.h"

#include "base/enum_order.h"
#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/overloaded.h"
#include "base/text.h"

namespace zorv::game {
namespace {

using Kind = QuickPlay::Kind;

struct StoredWorld {
    std::string world;
};
struct StoredRealm {
    std::string realm;
};
struct StoredNone {};
using Stored = std::variant<StoredWorld, StoredRealm, StoredNone>;

json::Form<StoredWorld> describe(json::Tag<StoredWorld>) {
    return json::record("variant QuickPlay::World", json::required("world", &StoredWorld::world));
}

json::Form<StoredRealm> describe(json::Tag<StoredRealm>) {
    return json::record("variant QuickPlay::Realm", json::required("realm", &StoredRealm::realm));
}

// Each name beside its alternative, so that a variant reordered without its names does not compile.
constexpr auto stored_names = names_in_variant_order<Stored>(AlternativeName<StoredWorld>{"world"},
                                                             AlternativeName<StoredRealm>{"realm"},
                                                             AlternativeName<StoredNone>{"none"});

json::Form<Stored> describe(json::Tag<Stored>) {
    return json::tagged_by<Stored>("QuickPlay", "type", {stored_names.begin(), stored_names.end()});
}

QuickPlay read_stored(const json::Value& value) {
    return std::visit(Overloaded{[](const StoredWorld& stored) {
                                     return QuickPlay{Kind::World, stored.world};
                                 },
                                 [](const StoredRealm& stored) {
                                     return QuickPlay{Kind::Realm, stored.realm};
                                 },
                                 [](StoredNone) { return QuickPlay{}; }},
                      json::read<Stored>(value));
}

json::Value write_stored(const QuickPlay& quick_play) {
    switch (quick_play.kind) {
    case Kind::World: return json::write<Stored>(StoredWorld{quick_play.target});
    case Kind::Realm: return json::write<Stored>(StoredRealm{quick_play.target});
    case Kind::None: return json::write<Stored>(StoredNone{});
    // Leaves the switch for the throw below. With no default case, the compiler can warn when a
    // new kind is not handled here.
    case Kind::Server: break;
    }
    throw Error{"A Quick Play server cannot be stored"};
}

} // namespace

QuickPlay parse_quick_play_target(std::string_view text) {
    if (text.starts_with("server:")) {
        const auto pieces = split(text, ":");
        // In "server:host:25565" the third piece is the port. It stays empty when that piece is
        // absent or is not a number that fits 16 bits, and no error is raised.
        const auto port = pieces.size() > 2 ? parse_integer<std::uint16_t>(pieces[2]) : std::nullopt;
        return {Kind::Server, std::string{pieces[1]}, port};
    }
    if (text.starts_with("realm:"))
        return {Kind::Realm, std::string{without_prefix(text, "realm:")}};
    // Only a leading "world:" is dropped, so "world:realm:x" names the world "realm:x", while a
    // bare "realm:x" has already been taken as a realm.
    return {Kind::World, std::string{without_prefix(text, "world:")}};
}

json::Form<QuickPlay> describe(json::Tag<QuickPlay>) {
    return {read_stored, write_stored};
}

} // namespace zorv::game
