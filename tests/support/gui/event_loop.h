#pragma once

#include <QString>

#include <functional>
#include <iosfwd>

// A test program that uses any of this has a QGuiApplication that needs no display, and every warning from Qt
// or QML fails the test that caused it.

/// Lets GoogleTest show Qt's text, under the name it looks for. NOLINTNEXTLINE(readability-identifier-naming)
void PrintTo(const QString& text, std::ostream* stream);

namespace zorv::test {

/// Runs the event loop until `condition` holds. Throws, which fails the test, if it never does, naming the
/// caller's line. The builtins stand in for `std::source_location`, which clang 14 lacks.
void wait_until(const std::function<bool()>& condition, const char* file = __builtin_FILE(),
                int line = __builtin_LINE());

/// The same, saying `what` was waited for.
void wait_until(const std::function<bool()>& condition, const std::function<QString()>& what);

/// Handles the events that are pending, deferred deletions among them.
void process_events();

/// Ends a death test's process with `status`, as `std::_Exit` does, but first closes the application and
/// removes its folder, which the skipped teardown would have.
[[noreturn]] void end_process(int status);

} // namespace zorv::test
