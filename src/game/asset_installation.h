#pragma once

#include "game/asset_index.h"
#include "game/file_batch.h"
#include "game/version_files.h"

#include <memory>

namespace zorv::game {

/// The version's assets, in the batch of its files: the index is fetched as the batch begins, and then each
/// asset that is missing or damaged joins it. An asset that cannot be had is reported and is no failure: the
/// game runs without it.
class AssetInstallation {
public:
    /// Makes the folders. Both arguments must outlive it.
    AssetInstallation(const LoadedVersion& version, const InstallContext& context);
    AssetInstallation(const AssetInstallation&) = delete;
    AssetInstallation& operator=(const AssetInstallation&) = delete;
    ~AssetInstallation();

    /// `batch` and `job` must outlive its run.
    void start(FileBatch& batch, const Job& job);
    /// Once the batch has run: tells of the assets that could not be had.
    void finish(LauncherOutput& output) const;
    /// Once the batch has run, the index, empty when the version has none. A first install's holds thousands
    /// of names, which are handed on rather than copied.
    AssetIndex take_index();

private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

/// Places the assets of an index that asks for it in `resources` of the game folder, by the link method.
/// What is there already, the player's own files among it, is kept. An asset that cannot be placed is
/// reported and is no failure, as one that cannot be downloaded.
void place_resources(const AssetIndex& index, const Paths& paths, const fs::path& game_dir, const Job& job);

} // namespace zorv::game
