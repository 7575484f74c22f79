#pragma once

#include "common/job.h"

#include <span>
#include <string>
#include <vector>

namespace zorv::launcher {

/// Runs a package's commands, each a program and its arguments, one after the other until one fails.
void run_package_commands(std::span<const std::vector<std::string>> commands, const Job& job);

} // namespace zorv::launcher
