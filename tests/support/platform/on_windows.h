#pragma once

#include "platform/system.h"

#include <gtest/gtest.h>

namespace zorv::test {

/// Whether these tests run as a Windows program.
inline bool on_windows() {
    return platform::host_system().name == platform::windows_system.name;
}

} // namespace zorv::test

/// Skips the rest of a test whose premise Windows does not share, saying which premise that is.
#define ZORV_SKIP_ON_WINDOWS(why)                                                                            \
    if (::zorv::test::on_windows())                                                                          \
    GTEST_SKIP() << (why)
