#pragma once

namespace zorv::app {
class BackState;
}

namespace zorv::gui {

/// Opens the launcher's window over the back end, and runs it until it closes: the program's exit status.
int run_window(app::BackState& back, char** argv);

} // namespace zorv::gui
