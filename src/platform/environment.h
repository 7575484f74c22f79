#pragma once

#include "platform/utf8.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv::platform {

/// Nothing when the variable is not set, or is not valid Unicode.
std::optional<std::string> environment_variable(std::string_view name);

/// Names and values in the system's order, without those that are not valid Unicode.
std::vector<std::pair<std::string, std::string>> environment_variables();

/// Sets or removes a variable. Not safe while another thread reads the environment.
void set_environment_variable(std::string_view name, std::optional<std::string_view> value);

/// The arguments after the program's name, in UTF-8, which the `argv` of `main` is not on Windows.
std::vector<std::string> program_arguments(int argc, const char* const* argv);

/// The absolute path of the running program.
fs::path executable_path();

} // namespace zorv::platform
