#pragma once

#include "common/job.h"
#include "common/update_depth.h"
#include "launcher/instances/instance.h"
#include "launcher/packages/package_services.h"
#include "pkg/eval_parameters.h"

#include <vector>

namespace zorv::launcher {

/// Brings the instance's packages in line with its configuration, once the player has confirmed the changes,
/// and returns those now installed. The packages of the modpack in the lock file are left to that modpack. A
/// failure leaves the game folder and the lock file as they were.
///
/// A shallow run keeps the dependencies that are installed. It returns at once, with nothing, unless the
/// configured requests, the game version or the loader differ from those of the last successful run.
std::vector<PkgRequest> install_instance_packages(const Instance& instance,
                                                  const pkg::EvalConstants& constants,
                                                  const PackageServices& services, UpdateDepth depth,
                                                  const Job& job);

} // namespace zorv::launcher
