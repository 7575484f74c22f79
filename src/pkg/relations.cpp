#include "pkg/relations.h"

#include "base/json/record.h"

namespace zorv::pkg {

json::Form<RequiredPackage> describe(json::Tag<RequiredPackage>) {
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
