#pragma once

#include "base/safe_paths.h"
#include "common/update_depth.h"

#include <cstdint>
#include <optional>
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

    /// Also fetches a file cut short, whose size is not `size` or, with no size known, is zero: the store is
    /// not flushed, so a power cut can leave files empty or half written. A verifying update also fetches a
    /// file whose digest differs. Costs one stat unless the digest is to be checked.
    bool should_update_hashed_file(const fs::path& path, std::string_view sha1,
                                   std::optional<std::uint64_t> size = {}) const;
};

} // namespace zorv::game
