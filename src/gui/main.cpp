/*
 * Runs the program with its arguments and ends the process with the result; the lambda opens the
 * window on request.
 */
#include "app/program.h"
#include "gui/run_window.h"
#include "platform/console.h"
#include "platform/environment.h"

int main(int argc, char** argv) {
    zorv::platform::prepare_console();
    zorv::platform::end_program(zorv::app::run_program(
        zorv::platform::program_arguments(argc, argv),
        [argv](zorv::app::BackState& back) { return zorv::gui::open_window(back, argv); }));
}
