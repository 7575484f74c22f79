#pragma once

#include "base/paths.h"

#include <cstdint>

namespace zorv::game {

/// The folder of a runtime that is already on this machine. Goes by folder names alone, since starting a JVM
/// to ask for its version would take longer than all the rest of a launch.
fs::path find_system_java(std::uint16_t major_version, const platform::System& system);

} // namespace zorv::game
