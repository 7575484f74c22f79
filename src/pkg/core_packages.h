#pragma once

#include "pkg/content_type.h"

#include <span>
#include <string>
#include <string_view>

namespace zorv::pkg {

/// A package built into the launcher. Most stand for a feature, and require whichever mod provides it on the
/// instance's loader.
struct CorePackage {
    std::string_view id;
    PackageContentType content_type;
    std::string text;
};

/// Ordered by id.
std::span<const CorePackage> list_core_packages();

/// Null for any other id.
const CorePackage* find_core_package(std::string_view id);

} // namespace zorv::pkg
