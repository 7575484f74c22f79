#pragma once

#include "common/output.h"

#include <stop_token>

namespace zorv {

/// What every piece of long work is handed: where to report, and when to give up.
struct Job {
    LauncherOutput& output;
    std::stop_token stop{};
};

} // namespace zorv
