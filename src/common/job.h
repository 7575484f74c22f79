#pragma once

#include "common/output.h"
#include "common/questions.h"

#include <stop_token>

namespace zorv {

/// What every piece of long work is handed: where to report, whom to ask, and when to give up.
struct Job {
    LauncherOutput& output;
    Questions& questions;
    std::stop_token stop{};
};

} // namespace zorv
