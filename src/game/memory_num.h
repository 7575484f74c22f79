#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::game {

/// An amount of memory for the Java runtime, in the unit it was written in.
struct MemoryNum {
    enum class Unit { Bytes, Kilobytes, Megabytes, Gigabytes };
    enum class Bound { Minimum, Maximum };

    std::uint64_t value = 0;
    Unit unit = Unit::Bytes;

    /// Reads "4G", "512m" or "2048".
    static std::optional<MemoryNum> parse(std::string_view text);

    /// "-Xms512m" or "-Xmx4g".
    std::string jvm_argument(Bound bound) const;
    /// Saturates instead of wrapping, so that amounts always compare sensibly.
    std::uint64_t bytes() const;

    bool operator==(const MemoryNum&) const = default;
};

} // namespace zorv::game
