/*
 * Turns amounts such as "4G" into a number with a unit, and that into a JVM flag or a byte count;
 * one suffix table serves both reading and writing.
 */
#include "game/memory_num.h"

#include "base/enum_order.h"
#include "base/text.h"

#include <fmt/core.h>

#include <array>
#include <limits>

namespace zorv::game {
namespace {

using enum MemoryNum::Unit;

struct UnitSuffix {
    std::string_view suffix;
    MemoryNum::Unit unit;
};

/// Indexed by the unit; each is 1024 times the one before.
constexpr auto unit_suffixes = std::to_array<UnitSuffix>({
    {"", Bytes},
    {"k", Kilobytes},
    {"m", Megabytes},
    {"g", Gigabytes},
});
static_assert(rows_in_enum_order(unit_suffixes, &UnitSuffix::unit));

} // namespace

std::optional<MemoryNum> MemoryNum::parse(std::string_view text) {
    const auto lower = to_ascii_lower(text);
    // A bare number is taken by the first row, whose suffix is empty; "512m" does not parse there
    // or as k, and leaves 512 at the m row.
    for (const auto& [suffix, unit] : unit_suffixes)
        if (const auto value = parse_integer<std::uint64_t>(without_suffix(lower, suffix)))
            return MemoryNum{*value, unit};
    return std::nullopt;
}

std::string MemoryNum::jvm_argument(Bound bound) const {
    return fmt::format("{}{}{}",
                       bound == Bound::Maximum ? "-Xmx" : "-Xms",
                       value,
                       unit_suffixes.at(static_cast<std::size_t>(unit)).suffix);
}

std::uint64_t MemoryNum::bytes() const {
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    // Kilobytes shift by 10 bits, gigabytes by 30. Comparing before shifting catches the overflow:
    // 17179869184g would be 2^64 bytes, so it gives the maximum.
    const int shift = 10 * static_cast<int>(unit);
    return value > (most >> shift) ? most : value << shift;
}

} // namespace zorv::game
