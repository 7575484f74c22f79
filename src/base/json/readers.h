#pragma once

#include "base/json/reach.h"
#include "base/json/value.h"

#include <optional>
#include <string_view>

// The two readers behind `parse`, declared apart so that one can be checked against the other.

namespace zorv::json::readers {

/// Reads a well-formed document with simdjson, several times as fast as `general`, to the same values at the
/// same positions.
/// Nothing at whatever it does not read as `general` does: a fault, a byte order mark, a number beyond
/// 64 bits. `parse` then leaves the text to `general`, so that every fault is named in one way. Each builds
/// only what `reach` reads.
std::optional<Value> plain(std::string_view text, const Reach& reach = Reach::everything());

/// Reads any text, and names what keeps one that is not JSON from being read.
Value general(std::string_view text, const Reach& reach = Reach::everything());

} // namespace zorv::json::readers
