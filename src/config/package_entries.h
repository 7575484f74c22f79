#pragma once

#include "base/json/form.h"
#include "common/package_kinds.h"
#include "common/pkg_request.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::config {

/// How far a package is trusted. Only an elevated one may take addons from local paths.
enum class EvalPermissions { Restricted, Standard, Elevated };

/// One entry of a `packages` list: a request text, or an object that adds settings to one.
struct PackageConfigDeser {
    /// `[repository:][slug.]id[@version]`
    std::string id;
    std::vector<std::string> features;
    bool use_default_features = true;
    EvalPermissions permissions = EvalPermissions::Standard;
    std::optional<PackageStability> stability;
    /// The worlds that receive the package's datapacks.
    std::vector<std::string> worlds;
    std::optional<std::string> content_version;
    bool optional = false;

    /// Written as an object even when the id alone would do, because the player wrote it so.
    bool object_form = false;

    PkgRequest get_request() const { return PkgRequest::parse(id); }

    bool operator==(const PackageConfigDeser&) const = default;
};

using PackageList = std::vector<PackageConfigDeser>;

/// Appends `entry`. If the list names that package already, its entry only takes the new id text.
void add_or_replace_package(PackageList& list, PackageConfigDeser entry);

/// Request texts of packages to leave out, and of packages to install even where they do not fit.
struct PackageOverrides {
    std::vector<std::string> suppress;
    std::vector<std::string> force;

    bool operator==(const PackageOverrides&) const = default;
};

json::Form<EvalPermissions> describe(json::Tag<EvalPermissions>);
json::Form<PackageConfigDeser> describe(json::Tag<PackageConfigDeser>);
json::Form<PackageOverrides> describe(json::Tag<PackageOverrides>);

} // namespace zorv::config
