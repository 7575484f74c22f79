#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv {

enum class Side { Client, Server };

/// "client" or "server".
std::string_view to_string(Side side);
std::optional<Side> parse_side(std::string_view text);

json::Form<Side> describe(json::Tag<Side>);

} // namespace zorv
