/*
 * Ties a repository's search answer to its JSON form, in which the previews map uses the form of a
 * single preview.
 */
#include "pkg/repo/search_results.h"

#include "base/json/record.h"

namespace zorv::pkg {

// Only `meta` and `props` have a key. The flags are not part of this form.
json::Form<PackageMetaAndProps> describe(json::Tag<PackageMetaAndProps>) {
    return json::record("PackageMetaAndProps",
                        json::required("meta", &PackageMetaAndProps::meta),
                        json::required("props", &PackageMetaAndProps::props));
}

json::Form<PackageSearchResults> describe(json::Tag<PackageSearchResults>) {
    return json::record("PackageSearchResults",
                        json::required("results", &PackageSearchResults::results),
                        json::required("total_results", &PackageSearchResults::total_results),
                        json::required("previews", &PackageSearchResults::previews));
}

} // namespace zorv::pkg
