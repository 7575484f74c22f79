#include "common/package_search.h"

#include "base/json/record.h"

namespace zorv {

json::Form<PackageSearchParameters> describe(json::Tag<PackageSearchParameters>) {
    using T = PackageSearchParameters;
    return json::record("PackageSearchParameters",
                        json::required("count", &T::count),
                        json::required("skip", &T::skip),
                        json::optional("search", &T::search),
                        json::required("types", &T::types),
                        json::required("minecraft_versions", &T::minecraft_versions),
                        json::required("loaders", &T::loaders),
                        json::required("categories", &T::categories));
}

} // namespace zorv
