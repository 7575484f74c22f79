#pragma once

#include "launcher/instances/instance.h"
#include "launcher/lifecycle/update_services.h"

namespace zorv::launcher {

struct UpdateStages {
    /// Java, the game's files and the loader.
    bool setup = true;
    /// Any update but a shallow one installs the packages regardless.
    bool packages = true;
    /// Never part of a shallow update.
    bool modpack = true;
};

/// Brings the instance in line with its configuration, and gathers its launch modifications. Until an update
/// has set the instance up, every update checks the files that are present and installs the modpack and the
/// packages, whatever `depth` says.
void update_instance(Instance& instance, const UpdateServices& services, UpdateDepth depth,
                     UpdateStages stages, const Job& job);

} // namespace zorv::launcher
