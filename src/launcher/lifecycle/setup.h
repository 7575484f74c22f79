#pragma once

#include "launcher/instances/instance.h"
#include "launcher/lifecycle/update_services.h"

namespace zorv::launcher {

/// Provides Java and the game's files, lets plugins remove the old loader and install the new one, and
/// gathers what they add to the launch into `instance.modifications`.
void setup_instance(Instance& instance, const game::LoadedVersion& version, const UpdateServices& services,
                    bool will_update_packages, const Job& job);

} // namespace zorv::launcher
