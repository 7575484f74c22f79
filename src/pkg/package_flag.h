#pragma once

#include "base/json/form.h"

#include <set>

namespace zorv::pkg {

/// A repository's warning about a package. None of them stops an installation.
enum class PackageFlag { OutOfDate, Deprecated, Insecure, Malicious };

using PackageFlags = std::set<PackageFlag>;

json::Form<PackageFlag> describe(json::Tag<PackageFlag>);

} // namespace zorv::pkg
