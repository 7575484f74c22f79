#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zorv::app {

class BackState;

/// Listens to the back state, starts it up, and returns an exit status when the window has closed.
using Window = std::function<int(BackState&)>;

/// The whole program: launches an instance if the arguments ask for that, and else runs `window`. Returns the
/// exit status.
int run_program(std::vector<std::string> arguments, const Window& window);

} // namespace zorv::app
