#pragma once

#include "common/job.h"
#include "launcher/instances/instance.h"
#include "launcher/instances/lockfile.h"
#include "launcher/packages/package_services.h"
#include "pkg/eval_data.h"
#include "pkg/eval_parameters.h"

#include <span>
#include <vector>

namespace zorv::launcher {

struct ResolvedPackage {
    PkgRequest request;
    pkg::EvalData evaluation;
};

/// How a package is evaluated for the instance when it has no settings of its own.
pkg::EvalParameters base_eval_parameters(const Instance& instance, const pkg::EvalConstants& constants);

/// The request that a key of the lock file stands for.
PkgRequest locked_request(std::string_view key);

/// The configured packages, and whatever else is installed and has not been taken out of the configuration,
/// preferably in the version that it has now. The configured ones come last, so that the name by which the
/// player knows a package is the one that counts.
std::vector<pkg::PackageConfig> configured_and_kept_packages(const Instance& instance,
                                                             const InstanceLockfileContents& locked);

/// Everything to install for `wanted`, ordered by request, without what the locked modpack brings.
std::vector<ResolvedPackage> resolve_instance_packages(std::span<const pkg::PackageConfig> wanted,
                                                       const Instance& instance,
                                                       const InstanceLockfileContents& locked,
                                                       const pkg::EvalConstants& constants,
                                                       const PackageServices& services, const Job& job);

} // namespace zorv::launcher
