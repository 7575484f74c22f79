/*
 * Maps the repository documents to named JSON records through one describe overload per type. The
 * argument records require each of their keys, while the result record defaults all of its own, so
 * a reply may leave some out and the struct's initial values stand. Nested members, such as the
 * metadata and the search parameters, are handled by the forms of their own types.
 */
#include "plugin/documents/custom_repositories.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::plugin {

json::Form<AddCustomPackageRepositoriesResult> describe(json::Tag<AddCustomPackageRepositoriesResult>) {
    using T = AddCustomPackageRepositoriesResult;
    return json::record("AddCustomPackageRepositoriesResult",
                        json::defaulted("is_preferred", &T::is_preferred),
                        json::defaulted("id", &T::id),
                        json::defaulted("metadata", &T::metadata));
}

json::Form<SearchCustomPackageRepositoryArg> describe(json::Tag<SearchCustomPackageRepositoryArg>) {
    using T = SearchCustomPackageRepositoryArg;
    return json::record("SearchCustomPackageRepositoryArg",
                        json::required("repository", &T::repository),
                        json::required("parameters", &T::parameters));
}

// The strings are spelled just like the enumerators, unlike the lower-case strings of the
// enumerations for themes and transfer formats. They are part of the JSON, so renaming an
// enumerator must not change them.
json::Form<RepoQueryDepth> describe(json::Tag<RepoQueryDepth>) {
    using enum RepoQueryDepth;
    return json::enumeration<RepoQueryDepth>("RepoQueryDepth",
                                             {{"MetaAndProps", MetaAndProps}, {"Full", Full}});
}

json::Form<QueryCustomPackageRepositoryArg> describe(json::Tag<QueryCustomPackageRepositoryArg>) {
    using T = QueryCustomPackageRepositoryArg;
    return json::record("QueryCustomPackageRepositoryArg",
                        json::required("repository", &T::repository),
                        json::required("package", &T::package),
                        json::required("depth", &T::depth));
}

json::Form<PreloadPackagesArg> describe(json::Tag<PreloadPackagesArg>) {
    using T = PreloadPackagesArg;
    return json::record("PreloadPackagesArg",
                        json::required("repository", &T::repository),
                        json::required("packages", &T::packages));
}

} // namespace zorv::plugin
