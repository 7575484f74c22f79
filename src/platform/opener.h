#pragma once

#include <string_view>

namespace zorv::platform {

/// Hands an address or a path to the user's default program, without waiting for it. This runs
/// programs too, so of outside text pass only `http` and `https` addresses.
void open_with_system(std::string_view target);

} // namespace zorv::platform
