#pragma once

#include "platform/process.h"

#include <string>
#include <vector>

namespace zorv::test {

/// A program built for this system that does what a small POSIX command does, for tests that would otherwise
/// start one that Windows lacks. Its first argument names the command:
/// - "env NAME=VALUE... PROGRAM ARGUMENT...": runs the program with those variables set, on our streams, and
///   ends with its exit code;
/// - "cat": copies its input to its output until the input ends.
std::filesystem::path stand_in_command();

/// The stand-in for `name`, as a command to start.
platform::Command stand_in_command(std::string name, std::vector<std::string> arguments = {});

} // namespace zorv::test
