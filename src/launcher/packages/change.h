#pragma once

#include "common/message.h"
#include "common/pkg_request.h"
#include "pkg/package_flag.h"

#include <cstdint>
#include <string>

namespace zorv::launcher {

/// One line of the list that the player confirms before an instance's packages change.
struct PackageChange {
    enum class Kind { Added, AddedCount, Removed, RemovedCount, VersionChanged };

    Kind kind = Kind::Added;
    /// The package, unless this is a count.
    PkgRequest request{};
    /// How many packages an `AddedCount` or a `RemovedCount` stands for.
    std::uint16_t count = 0;
    std::string old_version{};
    std::string new_version{};
    /// What the package's repository warns of, for a package that is added or changed.
    pkg::PackageFlags flags{};

    /// "[sodium] Added", "Removed 60 packages", "[sodium] 5 -> 6".
    MessageContents to_message() const;
};

} // namespace zorv::launcher
