#pragma once

#include "base/json/form.h"
#include "game/version_files.h"

#include <cstdint>
#include <map>
#include <string>

namespace zorv::game {

struct IndexEntry {
    /// The SHA-1 digest of the asset, which is also the name that it is stored and served under.
    std::string hash;
    std::uint64_t size = 0;
};

struct AssetIndex {
    /// By the asset's name.
    std::map<std::string, IndexEntry> objects;
    /// Versions before 1.6 read their sounds by name from `resources` in the game folder.
    bool map_to_resources = false;
};

json::Form<IndexEntry> describe(json::Tag<IndexEntry>);
json::Form<AssetIndex> describe(json::Tag<AssetIndex>);

/// The index stored at `path`, unless the update is forced or that one cannot be read.
AssetIndex get_asset_index(const AssetIndexInfo& source, const fs::path& path, const InstallContext& context,
                           const Job& job);

} // namespace zorv::game
