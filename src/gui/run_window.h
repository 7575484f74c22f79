#pragma once

namespace zorv::app {
class BackState;
}

namespace zorv::gui {

/// Opens the launcher's window over the back end, and runs it until it closes: the program's exit status.
int run_window(app::BackState& back, char** argv);

/// The window, for the program's `main`: linked into the program where Qt is a static library, and otherwise
/// loaded from inside the program as it opens, so that only a start with a window loads Qt.
int open_window(app::BackState& back, char** argv);

} // namespace zorv::gui

/// `run_window`, by a name that a program finds in the window's library.
extern "C" int zorv_run_window(zorv::app::BackState& back, char** argv);
