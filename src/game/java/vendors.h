#pragma once

#include "common/job.h"
#include "game/install_context.h"

#include <cstdint>

// Each gives the folder of the vendor's runtime. A shallow update is content with the installed one; any
// other asks for the newest. The installed runtime stays usable until its successor is complete.

namespace zorv::game {

fs::path update_adoptium_java(std::uint16_t major_version, const InstallContext& context, const Job& job);

/// Turns to Adoptium when Azul's runtime cannot be downloaded.
fs::path install_zulu_java(std::uint16_t major_version, const InstallContext& context, const Job& job);

} // namespace zorv::game
