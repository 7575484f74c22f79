#pragma once

#include "pkg/script/token_reader.h"

namespace zorv::pkg::script {

/// Reads any instruction but `if`, from after its keyword up to and including the semicolon.
Instruction parse_instruction(const Token& keyword, TokenReader& in);

} // namespace zorv::pkg::script
