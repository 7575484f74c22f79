#pragma once

#include "auth/account_manager.h"
#include "launcher/instances/instance.h"
#include "launcher/instances/instance_handle.h"
#include "launcher/lifecycle/update_services.h"

namespace zorv::launcher {

struct LaunchSettings {
    /// Takes the place of the instance's own, even when it is none.
    game::QuickPlay quick_play;
    /// The account goes by its stored login, without a token.
    bool offline = false;
};

/// Play: updates the instance, signs the chosen account in, starts the game or has a plugin do so, and
/// registers it. What goes wrong once the game has started is shown as a warning and is no failure.
InstanceHandle launch_instance(Instance instance, const LaunchSettings& settings,
                               auth::AccountManager& accounts, const UpdateServices& services,
                               const Job& job);

} // namespace zorv::launcher
