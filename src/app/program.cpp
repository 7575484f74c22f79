#include "app/program.h"

#include "app/back_state.h"
#include "app/command_line.h"
#include "app/ops/launch.h"
#include "platform/console.h"

#include <cstdlib>

namespace zorv::app {
namespace {

int run_with_back_state(const Cli& cli, const Window& window) {
    BackState back{with_context("Failed to create core paths", Paths::discover),
                   cli.launch ? Attendance::Unattended : Attendance::Attended};
    if (!cli.launch)
        return window(back);

    back.start_up();
    perform(back,
            LaunchInstance{
                .id = *cli.launch, .quick_play = cli.quick_play, .account = cli.account, .follow = false});
    return EXIT_SUCCESS;
}

} // namespace

int run_program(std::vector<std::string> arguments, const Window& window) {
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
