#include "app/program.h"

#include "app/back_state.h"
#include "app/command_line.h"
#include "app/ops/launch.h"
#include "platform/console.h"
#include "platform/system.h"

#include <atomic>
#include <cstdlib>
#include <memory>

namespace zorv::app {
namespace {

/// The status of a launch without a window whose game ended with another code than 0, apart from the 1 of a
/// launch that failed and the 2 of a command line that could not be read.
constexpr int game_failed_status = 3;

/// Follows the game to its end, as the window does, so that the hooks that run beside it and after it run.
int launch_without_window(BackState& back, const Cli& cli) {
    // Shared, since the back end may send on after this returns.
    const auto game_failed = std::make_shared<std::atomic<bool>>(false);
    // The console that started us stays ours to the end: the game's output, how it ended and its last lines
    // go there, as they go to a file.
    back.events.listen([game_failed](const OutputEvent& event) {
        if (std::holds_alternative<event::GameFailed>(event))
            *game_failed = true;
    });
    back.start_up();
    perform(back, LaunchInstance{.id = *cli.launch, .quick_play = cli.quick_play, .account = cli.account});
    return *game_failed ? game_failed_status : EXIT_SUCCESS;
}

int run_with_back_state(const Cli& cli, const Window& window) {
    BackState back{with_context("Failed to create core paths", Paths::discover),
                   cli.launch ? Attendance::Unattended : Attendance::Attended};
    const int status = cli.launch ? launch_without_window(back, cli) : window(back);
    // The system closes the connections at once as the program ends; some seventy, each taking leave of its
    // server, held up the end by milliseconds.
    back.http_client.leave_connections_at_end();
    return status;
}

} // namespace

int run_program(std::vector<std::string> arguments, const Window& window) {
    platform::tune_allocator();
    platform::reserve_descriptors();
    try {
        const auto parsed = parse_command_line(std::move(arguments));
        if (const auto* status = std::get_if<ExitStatus>(&parsed))
            return status->code;
        return run_with_back_state(std::get<Cli>(parsed), window);
    } catch (const std::exception&) {
        platform::write_standard_error(fmt::format("Error: {}\n", Error::current().report()));
        return EXIT_FAILURE;
    }
}

} // namespace zorv::app
