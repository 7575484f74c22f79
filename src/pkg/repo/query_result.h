#pragma once

#include "base/json/form.h"
#include "base/paths.h"

#include <set>
#include <string>
#include <variant>

namespace zorv::pkg {

/// How a package's text is written.
enum class PackageContentType { Script, Declarative };

/// A warning that a repository attaches to a package.
enum class PackageFlag { OutOfDate, Deprecated, Insecure, Malicious };

struct LocalLocation {
    fs::path path{};
};

struct RemoteLocation {
    /// The id of the repository that lists the package.
    std::string repository{};
    std::string url{};
};

struct InlineLocation {
    std::string contents{};
};

/// Built into the launcher, under the package's id.
struct CoreLocation {};

/// Where a package's text comes from.
using PkgLocation = std::variant<LocalLocation, RemoteLocation, InlineLocation, CoreLocation>;

/// What a repository answers about a package that it has.
struct RepoQueryResult {
    PkgLocation location{};
    PackageContentType content_type = PackageContentType::Script;
    std::set<PackageFlag> flags{};
};

/// The same answer as a plugin gives it, with the text itself.
struct CustomRepoQueryResult {
    std::string contents{};
    PackageContentType content_type = PackageContentType::Script;
    std::set<PackageFlag> flags{};
};

json::Form<PackageContentType> describe(json::Tag<PackageContentType>);
json::Form<PackageFlag> describe(json::Tag<PackageFlag>);
json::Form<CustomRepoQueryResult> describe(json::Tag<CustomRepoQueryResult>);

} // namespace zorv::pkg
