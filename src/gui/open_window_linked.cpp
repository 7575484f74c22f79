/*
 * Hands the call directly to run_window, linked into the same program.
 */
#include "gui/run_window.h"

namespace zorv::gui {

int open_window(app::BackState& back, char** argv) {
    return run_window(back, argv);
}

} // namespace zorv::gui
