#include "gui/open_window.h"

#include "platform/console.h"
#include "platform/library_image.h"

#include <cstdlib>
#include <span>
#include <system_error>

// The window's library, which the build puts into the program as it is.
extern "C" const std::byte zorv_window_image_start[];
extern "C" const std::byte zorv_window_image_end[];

namespace zorv::gui {

int open_window(app::BackState& back, char** argv) {
    using Run = int(app::BackState&, char**);
    Run* run = nullptr;
    try {
        const std::span image{zorv_window_image_start, zorv_window_image_end};
        auto* window = platform::load_library_image(image, "zorv-window");
        run = reinterpret_cast<Run*>(platform::library_function(window, "zorv-window", "zorv_run_window"));
    } catch (const std::system_error& error) {
        platform::write_standard_error(std::string{"The window could not be loaded ("} + error.what() +
                                       "). Reinstall Zorv Launcher, or start it with --launch <instance>.\n");
        return EXIT_FAILURE;
    }
    return run(back, argv);
}

} // namespace zorv::gui
