#pragma once

#include "base/json/form.h"
#include "common/package_search.h"
#include "pkg/metadata.h"
#include "pkg/package_flag.h"
#include "pkg/properties.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorv::pkg {

/// Enough of a package to show it without loading it. Neither is null.
struct PackageMetaAndProps {
    std::shared_ptr<const PackageMetadata> meta{};
    std::shared_ptr<const PackageProperties> props{};
    /// What its repository warns of.
    PackageFlags flags{};
};

/// One repository's answer to a search.
struct PackageSearchResults {
    /// Request texts, in the repository's order.
    std::vector<std::string> results{};
    /// How many packages match in all, not only on this page.
    std::uint64_t total_results = 0;
    /// By request text. A result may have none.
    std::map<std::string, PackageMetaAndProps> previews{};
};

json::Form<PackageMetaAndProps> describe(json::Tag<PackageMetaAndProps>);
json::Form<PackageSearchResults> describe(json::Tag<PackageSearchResults>);

} // namespace zorv::pkg
