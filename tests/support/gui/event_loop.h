#pragma once

#include <QString>

#include <functional>
#include <iosfwd>
#include <source_location>

// A test program that uses any of this has a QGuiApplication that needs no display, and every warning from Qt
// or QML fails the test that caused it.

/// Lets GoogleTest show Qt's text.
void PrintTo(const QString& text, std::ostream* stream);

namespace zorv::test {

/// Runs the event loop until `condition` holds. Throws, which fails the test, if it never does.
void wait_until(const std::function<bool()>& condition,
                std::source_location caller = std::source_location::current());

/// The same, saying `what` was waited for.
void wait_until(const std::function<bool()>& condition, const std::function<QString()>& what);

/// Handles the events that are pending, deferred deletions among them.
void process_events();

} // namespace zorv::test
