#pragma once

#include <string>
#include <string_view>

namespace zorv {

/// The standard alphabet of RFC 4648, padded with "=".
std::string encode_base64(std::string_view bytes);

/// Accepts only what `encode_base64` writes: no white space, missing padding or stray bits.
std::string decode_base64(std::string_view text);

} // namespace zorv
