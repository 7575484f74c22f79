#pragma once

#include <cstdint>
#include <optional>

namespace zorv {

/// Whole seconds since the Unix epoch. Fails when the clock is set before it.
std::uint64_t utc_timestamp();
/// The same, or nothing when the clock is set before the epoch.
std::optional<std::uint64_t> readable_utc_timestamp();

} // namespace zorv
