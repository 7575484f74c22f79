#pragma once

#include "launcher/instances/lockfile.h"
#include "launcher/packages/change.h"
#include "launcher/packages/resolution.h"

#include <span>
#include <string>
#include <vector>

namespace zorv::launcher {

/// The keys of the locked packages that are not among the resolved ones.
std::vector<std::string> unwanted_package_keys(std::span<const ResolvedPackage> resolved,
                                               const InstanceLockfileContents& locked);

/// What installing `resolved` would change. More than 50 additions, or removals, are only counted.
std::vector<PackageChange> list_package_changes(std::span<const ResolvedPackage> resolved,
                                                const InstanceLockfileContents& locked);

} // namespace zorv::launcher
