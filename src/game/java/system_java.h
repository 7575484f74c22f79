#pragma once

#include "base/safe_paths.h"

#include <cstdint>

namespace zorv::game {

/// The folder of a runtime of `major_version` that is already on this machine. A runtime's version is its
/// own word for it, and only a runtime that gives none goes by its folder's name. Failing, says which
/// versions were found.
fs::path find_system_java(std::uint16_t major_version, const platform::System& system);

} // namespace zorv::game
