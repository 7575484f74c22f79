#pragma once

#include "game/asset_index.h"
#include "game/version_files.h"

namespace zorv::game {

/// Fetches the version's asset index and the assets that are missing or damaged. An asset that cannot be had
/// is reported and is no failure: the game runs without it.
/// Gives the index, which is empty when the version has none.
AssetIndex get_assets(const LoadedVersion& version, const InstallContext& context, const Job& job);

/// Places the assets of an index that asks for it in `resources` of the game folder, by the link method.
/// What is there already, the player's own files among it, is kept. An asset that cannot be placed is
/// reported and is no failure, as one that cannot be downloaded.
void place_resources(const AssetIndex& index, const Paths& paths, const fs::path& game_dir, const Job& job);

} // namespace zorv::game
