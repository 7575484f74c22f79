#pragma once

#include "base/safe_paths.h"
#include "platform/system.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>

namespace zorv::game {

/// 8 for "1.8.0_202", 17 for "17.0.15", 21 for "21-ea".
std::optional<std::uint16_t> java_major_of(std::string_view version);

/// The major version of the runtime in `installation` (its folder or its executable), as the runtime itself
/// says: the JAVA_VERSION of its `release` file or, without one, its answer to "-version". A folder's name
/// may say anything. Nothing when neither tells.
std::optional<std::uint16_t> read_java_major_version(const fs::path& installation,
                                                     const platform::System& system,
                                                     const std::stop_token& stop = {});

} // namespace zorv::game
