#pragma once

#include "game/version_files.h"

namespace zorv::game {

/// Fetches the version's asset index and the assets that are missing or damaged. An asset that cannot be had
/// is reported and is no failure: the game runs without it.
void get_assets(const LoadedVersion& version, const InstallContext& context, const Job& job);

} // namespace zorv::game
