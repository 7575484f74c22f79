/*
 * Ties a plugin repository's answer to its JSON form, in which all three keys are required
 * although the struct has defaults for its members.
 */
#include "pkg/repo/query_result.h"

#include "base/json/record.h"

namespace zorv::pkg {

json::Form<CustomRepoQueryResult> describe(json::Tag<CustomRepoQueryResult>) {
    return json::record("CustomRepoQueryResult",
                        json::required("contents", &CustomRepoQueryResult::contents),
                        json::required("content_type", &CustomRepoQueryResult::content_type),
                        json::required("flags", &CustomRepoQueryResult::flags));
}

} // namespace zorv::pkg
