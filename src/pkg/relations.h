#pragma once

#include "base/json/form.h"

#include <compare>
#include <string>
#include <utility>
#include <vector>

// Packages are named here by request texts, which the resolver parses.

namespace zorv::pkg {

struct RequiredPackage {
    std::string value{};
    /// The player must have asked for the package too; it is never installed on this account alone.
    bool is_explicit = false;

    auto operator<=>(const RequiredPackage&) const = default;
};

struct RecommendedPackage {
    std::string value{};
    /// Recommends against the package.
    bool invert = false;

    auto operator<=>(const RecommendedPackage&) const = default;
};

/// When the first package is installed, the second is wanted as well.
using CompatPair = std::pair<std::string, std::string>;

/// What an evaluated package says about other packages.
struct PackageRelations {
    std::vector<std::vector<RequiredPackage>> deps{};
    std::vector<std::string> conflicts{};
    std::vector<RecommendedPackage> recommendations{};
    std::vector<std::string> bundled{};
    std::vector<CompatPair> compats{};
    std::vector<std::string> extensions{};
    std::vector<std::string> inclusions{};

    /// Adds each of `more`'s lists to the end of this one's.
    void append(const PackageRelations& more);

    bool operator==(const PackageRelations&) const = default;
};

json::Form<RequiredPackage> describe(json::Tag<RequiredPackage>);
json::Form<RecommendedPackage> describe(json::Tag<RecommendedPackage>);

} // namespace zorv::pkg
