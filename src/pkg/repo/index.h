#pragma once

#include "base/json/form.h"
#include "common/package_category.h"
#include "common/package_kinds.h"
#include "pkg/content_type.h"
#include "pkg/package_flag.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

/// How a repository presents itself.
struct RepoMetadata {
    std::optional<std::string> name{};
    std::optional<std::string> description{};
    /// The oldest launcher that the repository was made for.
    std::optional<std::string> zorv_version{};
    std::optional<std::string> color{};
    std::optional<std::string> text_color{};
    std::optional<std::string> icon{};
    std::vector<PackageType> package_types{};
    std::vector<PackageCategory> package_categories{};

    bool operator==(const RepoMetadata&) const = default;
};

struct RepoPkgEntry {
    std::optional<std::string> url{};
    /// Relative to the index's folder. Used when there is no `url`.
    std::optional<std::string> path{};
    /// A script unless it says otherwise.
    std::optional<PackageContentType> content_type{};
    PackageFlags flags{};
};

/// The one document that a basic repository publishes.
struct RepoIndex {
    RepoMetadata metadata{};
    std::map<std::string, RepoPkgEntry> packages{};
};

json::Form<RepoMetadata> describe(json::Tag<RepoMetadata>);
json::Form<RepoPkgEntry> describe(json::Tag<RepoPkgEntry>);
json::Form<RepoIndex> describe(json::Tag<RepoIndex>);

} // namespace zorv::pkg
