#pragma once

#include "base/json/value.h"

#include <algorithm>

namespace zorv::test {

/// Whether both values, and all that they hold, stand at the same places. Positions are not part of a value's
/// equality, but errors name them.
inline bool positions_match(const json::Value& a, const json::Value& b) {
    if (a.position().line != b.position().line || a.position().column != b.position().column)
        return false;
    if (const auto* elements = a.as<json::Array>())
        return std::ranges::equal(*elements, *b.as<json::Array>(), positions_match);
    if (const auto* members = a.as<json::Object>())
        return std::ranges::equal(*members, *b.as<json::Object>(), [](const auto& x, const auto& y) {
            return positions_match(x.value, y.value);
        });
    return true;
}

} // namespace zorv::test
