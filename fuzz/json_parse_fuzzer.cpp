#include "base/error.h"
#include "base/json/readers.h"
#include "support/base/json_positions.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
using namespace zorv;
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
    if (!(*quick == *general) || !test::positions_match(*quick, *general))
        std::abort();
    return 0;
}
