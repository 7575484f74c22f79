#pragma once

#include "platform/process.h"
#include "updater/launcher_installation.h"
#include "updater/update_check.h"

namespace zorv::updater {

/// A program cannot replace itself while it runs, so a script does that once it has ended.
struct HandOver {
    /// Where the script expects the verified download.
    fs::path staged_file;
    fs::path script_file;
    std::string script;
    platform::Command command;
};

/// Touches nothing.
HandOver plan_hand_over(const UpdateManifest& manifest, const Installation& installation,
                        const platform::System& system = platform::host_system());

/// Writes the script and starts it, without waiting for it.
void run_update_helper(const HandOver& hand_over);

} // namespace zorv::updater
