#pragma once

#include <string_view>

namespace zorv {

/// Ids of instances, templates and accounts become folder names, so they hold only ASCII letters,
/// digits, '-', '.' and '_', and are not "", "." or "..".
bool is_valid_identifier(std::string_view text);

} // namespace zorv
