#pragma once

#include "app/back_state.h"

#include <thread>

namespace zorv::app {

/// Looks at `zorv.json` now and then, on a thread of its own, and announces the instances, templates and
/// accounts as changed when the file has been changed from outside, by hand or by another program.
class ConfigWatch {
public:
    explicit ConfigWatch(BackState& back, std::chrono::milliseconds period = std::chrono::milliseconds{500});

private:
    std::jthread thread_;
};

} // namespace zorv::app
