#pragma once

#include "platform/process.h"

#include <chrono>
#include <string>
#include <string_view>

namespace zorv::test {

/// How long a test waits for what a working run brings within moments: far above any run on a busy machine,
/// so that it never makes a test flaky, and short of the suite's own limit, so that a fault fails with a
/// message rather than hangs. ZORV_TEST_PATIENCE sets it in seconds.
std::chrono::milliseconds patience();

/// Throws, which fails the test, saying what never came.
[[noreturn]] void give_up(std::string_view what);

/// Ends the program, saying what never came: for work that still runs with the test's state, which the test
/// can neither leave behind nor wait for without end.
[[noreturn]] void give_up_on_the_program(std::string_view what);

/// The bounded forms of waits that have none of their own; each throws when `what` has not come in time.
int exit_code_of(platform::Child& child, std::string_view what);
std::string read_to_end(platform::Pipe& pipe, std::string_view what);

} // namespace zorv::test
