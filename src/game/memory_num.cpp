#include "game/memory_num.h"

#include "base/text.h"

#include <fmt/core.h>

#include <array>
#include <limits>

namespace zorv::game {
namespace {

/// In the order of `MemoryNum::Unit`; each is 1024 times the one before.
constexpr auto unit_suffixes = std::to_array<std::string_view>({"", "k", "m", "g"});

} // namespace

std::optional<MemoryNum> MemoryNum::parse(std::string_view text) {
    const auto lower = to_ascii_lower(text);
    for (std::size_t unit = 0; unit < unit_suffixes.size(); ++unit)
        if (const auto value = parse_integer<std::uint64_t>(without_suffix(lower, unit_suffixes[unit])))
            return MemoryNum{*value, static_cast<Unit>(unit)};
    return std::nullopt;
}

std::string MemoryNum::jvm_argument(Bound bound) const {
    return fmt::format("{}{}{}",
                       bound == Bound::Maximum ? "-Xmx" : "-Xms",
                       value,
                       unit_suffixes.at(static_cast<std::size_t>(unit)));
}

std::uint64_t MemoryNum::bytes() const {
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    const int shift = 10 * static_cast<int>(unit);
    return value > (most >> shift) ? most : value << shift;
}

} // namespace zorv::game
