/*
 * Notes at construction what is missing, and removes it at destruction.
 */
#include "support/platform/left_as_found.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

namespace zorv::test {

LeftAsFound::LeftAsFound(const std::filesystem::path& path) {
    // Climbs towards the root, overwriting `made_`: for `/a/b/c` with only `/a` present, it ends
    // as `/a/b`.
    for (auto missing = path;
         missing.has_relative_path() && platform::entry_kind(missing) == platform::EntryKind::Missing;
         missing = missing.parent_path())
        made_ = missing;
}

LeftAsFound::~LeftAsFound() {
    if (!made_)
        return;
    // An exception leaving a destructor would end the program.
    try {
        platform::remove_tree(*made_);
    } catch (const std::system_error& error) {
        // The next test would meet it.
        ADD_FAILURE() << "Failed to remove " << platform::to_utf8(*made_) << ": " << error.what();
    }
}

} // namespace zorv::test
