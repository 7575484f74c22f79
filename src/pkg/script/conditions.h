#pragma once

#include "pkg/script/token_reader.h"

namespace zorv::pkg::script {

/// Reads what follows `if`, up to and including the opening brace.
Condition parse_condition(TokenReader& in);

} // namespace zorv::pkg::script
