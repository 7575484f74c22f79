#pragma once

#include "common/package_kinds.h"
#include "common/pkg_request.h"
#include "config/package_entries.h"

#include <string>
#include <vector>

namespace zorv::pkg {

/// One package that an instance asks for, with every setting decided.
struct PackageConfig {
    PkgRequest req{};
    std::vector<std::string> features{};
    /// The worlds that receive the package's datapacks.
    std::vector<std::string> worlds{};
    bool use_default_features = true;
    /// An optional package that cannot be installed is left out, and fails nothing.
    bool optional = false;
    config::EvalPermissions permissions = config::EvalPermissions::Standard;
    PackageStability stability = PackageStability::Latest;
};

} // namespace zorv::pkg
