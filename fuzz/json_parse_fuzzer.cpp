#include "base/error.h"
#include "base/json/readers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using namespace zorv;

bool positions_match(const json::Value& a, const json::Value& b) {
    if (a.position().line != b.position().line || a.position().column != b.position().column)
        return false;
    if (const auto* elements = a.as<json::Array>())
        return std::ranges::equal(*elements, *b.as<json::Array>(), positions_match);
    if (const auto* members = a.as<json::Object>())
        return std::ranges::equal(*members, *b.as<json::Object>(), [](const auto& x, const auto& y) {
            return x.key == y.key && positions_match(x.value, y.value);
        });
    return true;
}

} // namespace

/// Whatever the quick reader reads, the general one reads the same, at the same positions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const auto quick = json::readers::plain(text);
    if (!quick)
        return 0;
    std::optional<json::Value> general;
    try {
        general = json::readers::general(text);
    } catch (const Error&) {
        std::abort();
    }
    if (!(*quick == *general) || !positions_match(*quick, *general))
        std::abort();
    return 0;
}
