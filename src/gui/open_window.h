#pragma once

namespace zorv::app {
class BackState;
}

namespace zorv::gui {

/// The window, for the program's `main`: linked into the program where Qt is a static library, and otherwise
/// loaded from inside the program as it opens, so that only a start with a window loads Qt.
int open_window(app::BackState& back, char** argv);

} // namespace zorv::gui
