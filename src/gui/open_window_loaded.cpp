/*
 * Loads the window's library from bytes within the program, looks up zorv_run_window in it and
 * calls that. Only the function's type is used here, not the function itself.
 */
#include "gui/run_window.h"

#include "base/error.h"
#include "platform/library_image.h"

#include <span>

// The window's library, which the build puts into the program as it is.
extern "C" const std::byte zorv_window_image_start[];
// Marks one past the last byte, so the two symbols enclose the whole image.
extern "C" const std::byte zorv_window_image_end[];

namespace zorv::gui {

int open_window(app::BackState& back, char** argv) {
    using Run = decltype(zorv_run_window);
    auto* run = with_player_context(
        "The window could not be loaded. It needs the system's Qt 6 Quick and Svg; install them, or start a "
        "game without the window with --launch <instance>",
        [] {
            const std::span image{zorv_window_image_start, zorv_window_image_end};
            auto* window = platform::load_library_image(image, "zorv-window");
            return reinterpret_cast<Run*>(
                platform::library_function(window, "zorv-window", "zorv_run_window"));
        });
    // Called outside with_player_context, so a failure of the running window does not get the
    // advice about installing Qt.
    return run(back, argv);
}

} // namespace zorv::gui
