#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv {

/// Packages may give a value by its number, so each keeps the one it has.
enum class Side { Client = 0, Server = 1 };

/// "client" or "server".
std::string_view to_string(Side side);
std::optional<Side> parse_side(std::string_view text);

json::Form<Side> describe(json::Tag<Side>);

} // namespace zorv
