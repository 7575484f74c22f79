#pragma once

#include "platform/process.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"
#include "updater/launcher_installation.h"

namespace zorv::test {

/// An installed and running launcher for updates to replace, on a desktop that shows no message boxes.
class StandInLauncher {
public:
    static constexpr std::string_view old_program = "the old program";
    /// A program that `was_restarted` notices.
    static constexpr std::string_view new_program = "#!/bin/sh\ntouch \"$STAND_IN_DESKTOP/started\"\n";

    /// With a runtime configuration that names version 1.0.
    StandInLauncher();

    const updater::Installation& installation() const { return installation_; }
    /// The names of what lies in the launcher's folder.
    std::vector<std::string> files() const { return files_below(installation_.folder()); }

    /// Ends the process and waits until the update's script has removed itself.
    void exit_and_await_update();
    /// Waits for that.
    bool was_restarted() const;
    /// The arguments of the message box, if one was shown.
    std::optional<std::string> message_box() const;

private:
    TemporaryFolder root_;
    ScopedVariable desktop_;
    ScopedVariable search_path_;
    platform::Child process_;
    updater::Installation installation_;
};

} // namespace zorv::test
