#pragma once

#include "game/version_files.h"

namespace zorv::game {

/// Fetches the version's libraries that are missing or damaged, and unpacks their native code.
void get_libraries(const LoadedVersion& version, const InstallContext& context, const Job& job);

} // namespace zorv::game
