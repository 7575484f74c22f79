#pragma once

#include "common/job.h"
#include "common/update_depth.h"
#include "launcher/addons/addon_store.h"

#include <span>

namespace zorv::launcher {

/// Brings the addons into the store: downloads run in parallel, then the player is asked for the manual
/// files. An addon with a version that is stored already is fetched again only by a forced update.
void acquire_addons(std::span<const pkg::PackageAddon> addons, const AddonStore& store, UpdateDepth depth,
                    const Job& job);

} // namespace zorv::launcher
