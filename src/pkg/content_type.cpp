/*
 * Maps the package content types to the names that stand for them in JSON, script and declarative.
 */
#include "pkg/content_type.h"

#include "base/json/choice.h"

namespace zorv::pkg {

json::Form<PackageContentType> describe(json::Tag<PackageContentType>) {
    using enum PackageContentType;
    return json::enumeration<PackageContentType>("PackageContentType",
                                                 {{"script", Script}, {"declarative", Declarative}});
}

} // namespace zorv::pkg
