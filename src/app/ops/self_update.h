#pragma once

#include "app/operation.h"
#include "updater/update_check.h"

namespace zorv::app {

/// The manifest of a newer launcher; nothing when there is none, or checks are turned off.
struct CheckForUpdate {
    std::optional<updater::UpdateManifest> run(Context& context) const;
};

/// Reports through `event::UpdateProgress`. After a success the program must end, to be replaced.
struct InstallUpdate {
    updater::UpdateManifest manifest;

    void run(Context& context) const;
};

} // namespace zorv::app
