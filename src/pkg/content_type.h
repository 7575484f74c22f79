#pragma once

#include "base/json/form.h"

namespace zorv::pkg {

/// How a package is written. Its repository says so; the text is never sniffed.
enum class PackageContentType { Script, Declarative };

json::Form<PackageContentType> describe(json::Tag<PackageContentType>);

} // namespace zorv::pkg
