#pragma once

#include "platform/file.h"
#include "platform/file_system.h"
#include "support/platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <system_error>

namespace zorv::test {

/// Whether a rename can replace a file that is open, as on Linux and on Windows's own file system. Wine
/// refuses to.
inline bool open_files_can_be_replaced() {
    const TemporaryFolder folder;
    const platform::File held{folder / "open", platform::OpenMode::Truncate};
    platform::File{folder / "other", platform::OpenMode::Truncate}.write("other");
    try {
        platform::rename_over(folder / "other", folder / "open");
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace zorv::test

/// Skips the rest of a test in which one running launcher replaces the latest.txt that another has open.
#define ZORV_SKIP_UNLESS_OPEN_FILES_CAN_BE_REPLACED()                                                        \
    if (!::zorv::test::open_files_can_be_replaced())                                                         \
    GTEST_SKIP() << "This system cannot replace a file that a program has open, as a launcher does with "    \
                    "the latest.txt of one that still runs"
