#pragma once

#include "base/json/form.h"
#include "pkg/content_type.h"
#include "pkg/package_flag.h"

#include <string>

namespace zorv::pkg {

/// A plugin repository's answer about a package that it has.
struct CustomRepoQueryResult {
    /// The package's text.
    std::string contents{};
    PackageContentType content_type = PackageContentType::Script;
    PackageFlags flags{};
};

json::Form<CustomRepoQueryResult> describe(json::Tag<CustomRepoQueryResult>);

} // namespace zorv::pkg
