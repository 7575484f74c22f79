#include "pkg/repo/query_result.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::pkg {

json::Form<PackageContentType> describe(json::Tag<PackageContentType>) {
    using enum PackageContentType;
    return json::enumeration<PackageContentType>("PackageContentType",
                                                 {{"script", Script}, {"declarative", Declarative}});
}

json::Form<PackageFlag> describe(json::Tag<PackageFlag>) {
    using enum PackageFlag;
    return json::enumeration<PackageFlag>("PackageFlag",
                                          {{"out_of_date", OutOfDate},
                                           {"deprecated", Deprecated},
                                           {"insecure", Insecure},
                                           {"malicious", Malicious}});
}

json::Form<CustomRepoQueryResult> describe(json::Tag<CustomRepoQueryResult>) {
    return json::record("CustomRepoQueryResult",
                        json::required("contents", &CustomRepoQueryResult::contents),
                        json::required("content_type", &CustomRepoQueryResult::content_type),
                        json::required("flags", &CustomRepoQueryResult::flags));
}

} // namespace zorv::pkg
