/*
 * Joins the relations of packages list by list, and gives required and recommended packages their
 * JSON form.
 */
#include "pkg/relations.h"

#include "base/json/record.h"
#include "base/lists.h"

namespace zorv::pkg {

void PackageRelations::append(const PackageRelations& more) {
    // Qualified because the member of the same name hides the free function. A list added to the
    // struct needs its own line here, or its entries would be lost.
    zorv::append(deps, more.deps);
    zorv::append(conflicts, more.conflicts);
    zorv::append(recommendations, more.recommendations);
    zorv::append(bundled, more.bundled);
    zorv::append(compats, more.compats);
    zorv::append(extensions, more.extensions);
    zorv::append(inclusions, more.inclusions);
}

json::Form<RequiredPackage> describe(json::Tag<RequiredPackage>) {
    // The key differs from the member's name, since `explicit` is a C++ keyword.
    return json::record("RequiredPackage",
                        json::required("value", &RequiredPackage::value),
                        json::required("explicit", &RequiredPackage::is_explicit));
}

json::Form<RecommendedPackage> describe(json::Tag<RecommendedPackage>) {
    return json::record("RecommendedPackage",
                        json::required("value", &RecommendedPackage::value),
                        json::defaulted("invert", &RecommendedPackage::invert).omit_when_default());
}

} // namespace zorv::pkg
