#pragma once

#include <cstdint>
#include <string_view>

namespace zorv::pkg {

/// SipHash-1-3 under a key of zeros: a shuffle that comes out the same on every run and machine.
std::uint64_t sip_hash(std::string_view bytes);

} // namespace zorv::pkg
