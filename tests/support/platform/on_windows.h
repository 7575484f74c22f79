#pragma once

#include "platform/environment.h"
#include "platform/system.h"

#include <gtest/gtest.h>

namespace zorv::test {

/// Whether these tests run as a Windows program.
inline bool on_windows() {
    return platform::host_system().name == platform::windows_system.name;
}

/// Whether they run under Wine, which names its own folders in the environment.
inline bool under_wine() {
    return on_windows() && platform::environment_variable("WINECONFIGDIR").has_value();
}

} // namespace zorv::test

/// Skips the rest of a test whose premise Windows does not share, saying which premise that is.
#define ZORV_SKIP_ON_WINDOWS(why)                                                                            \
    if (::zorv::test::on_windows())                                                                          \
    GTEST_SKIP() << (why)

/// Skips the rest of a test that needs what Windows has and Wine lacks, saying what that is.
#define ZORV_SKIP_UNDER_WINE(why)                                                                            \
    if (::zorv::test::under_wine())                                                                          \
    GTEST_SKIP() << (why)
