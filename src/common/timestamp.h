#pragma once

#include <cstdint>

namespace zorv {

/// Whole seconds since the Unix epoch. Fails when the clock is set before it.
std::uint64_t utc_timestamp();

} // namespace zorv
