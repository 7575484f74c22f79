#pragma once

#include "pkg/script/parsed.h"

#include <string_view>

namespace zorv::pkg::script {

/// Also checks that `install` and `uninstall` reach only routines that exist, and none recursively.
Parsed parse_script(std::string_view text);

} // namespace zorv::pkg::script
