#include "support/updater/stand_in_launcher.h"

#include "base/error.h"
#include "base/files.h"
#include "support/platform/eventually.h"
#include "support/platform/on_windows.h"

namespace zorv::test {

StandInLauncher::StandInLauncher()
    : desktop_{"STAND_IN_DESKTOP", to_utf8(root_.path())},
      search_path_{"PATH",
                   to_utf8(root_ / "bin") + ':' + platform::environment_variable("PATH").value_or("")},
      process_{platform::Child::spawn(
          on_windows() ? platform::Command{.program = "cmd.exe", .arguments = {"/d", "/q", "/k"}}
                       : platform::Command{.program = "cat"},
          {.input = platform::Stream::Pipe})} {
    // Quotes, brackets, a dollar sign, spaces and letters beyond ASCII, so that a script which
    // does not quote its paths properly misses the folder.
    const auto folder = root_ / "Sam's [games] $HOME بازی";
    installation_ = {.executable = folder / "launcher",
                     .runtime_config_file = folder / "zorv-config.json",
                     .version = "1.0",
                     .process = process_.id()};
    write_file(installation_.executable, old_program, executable_file);
    write_file(installation_.runtime_config_file,
               R"({"launcher": {"version": "1.0"}})"
               "\n");
    write_file(root_ / "bin/zenity",
               "#!/bin/sh\nprintf %s \"$*\" >\"$STAND_IN_DESKTOP/message\"\n",
               executable_file);
}

void StandInLauncher::exit_and_await_update() {
    // The script has to be seen before the process is killed: its absence afterwards is the sign
    // that it has finished, and would mean nothing had it never been there.
    const auto script = installation_.folder() / fmt::format("zorv-updater-{}.sh", installation_.process);
    if (!path_exists(script))
        fail("No script waits for the launcher to end");
    process_.kill();
    if (!eventually([&] { return !path_exists(script); }))
        fail("The update's script never finished");
}

bool StandInLauncher::was_restarted() const {
    return eventually([&] { return path_exists(root_ / "started"); });
}

// Reads once without waiting, unlike `was_restarted`, so it belongs after the update has ended.
std::optional<std::string> StandInLauncher::message_box() const {
    return read_file_if_present(root_ / "message");
}

} // namespace zorv::test
