#pragma once

#include "base/json/form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::game {

/// Where the game goes straight after it has started.
struct QuickPlay {
    enum class Kind { None, World, Server, Realm };

    Kind kind = Kind::None;
    /// The world's name, the server's host or the realm's id.
    std::string target;
    /// Only a server has one.
    std::optional<std::uint16_t> port;

    bool operator==(const QuickPlay&) const = default;
};

/// Reads "world:NAME", "server:HOST[:PORT]" or "realm:ID"; any other text names a world.
QuickPlay parse_quick_play_target(std::string_view text);

/// The form in the configuration, which has no server target.
json::Form<QuickPlay> describe(json::Tag<QuickPlay>);

} // namespace zorv::game
