#pragma once

#include "base/paths.h"
#include "common/update_depth.h"

#include <string_view>

namespace zorv::game {

/// Decides whether a file has to be fetched, by how thorough the update is.
struct UpdateManager {
    /// Checks present files unless the update is shallow.
    UpdateManager(UpdateDepth depth = UpdateDepth::Shallow)
        : depth{depth}, verifies_present{depth != UpdateDepth::Shallow} {}
    UpdateManager(UpdateDepth depth, bool verifies_present)
        : depth{depth}, verifies_present{verifies_present} {}

    UpdateDepth depth;
    /// Whether a present file whose digest is known is checked against it.
    bool verifies_present;

    bool is_shallow() const { return depth == UpdateDepth::Shallow; }

    /// For a file that cannot be checked: only when it is missing, or the update is forced.
    bool should_update_file(const fs::path& path) const;

    /// A verifying update also fetches a file whose digest differs or, given a blank digest, that is empty.
    bool should_update_hashed_file(const fs::path& path, std::string_view sha1) const;
};

} // namespace zorv::game
