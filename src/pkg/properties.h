#pragma once

#include "base/json/form.h"
#include "common/loader.h"
#include "common/package_kinds.h"
#include "common/side.h"
#include "common/version_pattern.h"
#include "pkg/host.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

/// The facts that resolution and evaluation act on. A `supported_` list that is absent or empty leaves the
/// package unrestricted.
struct PackageProperties {
    std::vector<PackageType> types{};
    std::optional<std::vector<std::string>> features{};
    std::optional<std::vector<std::string>> default_features{};
    /// The package's own releases, oldest first.
    std::optional<std::vector<std::string>> content_versions{};
    std::optional<std::string> modrinth_id{};
    std::optional<std::string> curseforge_id{};
    std::optional<std::string> smithed_id{};
    std::optional<std::vector<VersionPattern>> supported_versions{};
    std::optional<std::vector<LoaderMatch>> supported_loaders{};
    std::optional<std::vector<Side>> supported_sides{};
    std::optional<std::vector<OperatingSystem>> supported_operating_systems{};
    std::optional<std::vector<Architecture>> supported_architectures{};
    std::optional<std::vector<std::string>> tags{};
    std::optional<bool> open_source{};

    bool is_empty() const;

    bool operator==(const PackageProperties&) const = default;
};

json::Form<PackageProperties> describe(json::Tag<PackageProperties>);

} // namespace zorv::pkg
