#include "app/back_state.h"
#include "app/program.h"
#include "platform/console.h"
#include "platform/environment.h"

#include <cstdlib>

// The program where Qt is not to be had: the same program, with a window that refuses to open.
int main(int argc, char** argv) {
    zorv::platform::prepare_console();
    zorv::platform::end_program(
        zorv::app::run_program(zorv::platform::program_arguments(argc, argv), [](zorv::app::BackState&) {
            zorv::platform::write_standard_error(
                "This build of Zorv Launcher has no window: start it with --launch <instance> to play.\n");
            return EXIT_FAILURE;
        }));
}
