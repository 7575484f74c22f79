#include "pkg/package_flag.h"

#include "base/json/choice.h"

namespace zorv::pkg {

json::Form<PackageFlag> describe(json::Tag<PackageFlag>) {
    using enum PackageFlag;
    return json::enumeration<PackageFlag>("PackageFlag",
                                          {{"out_of_date", OutOfDate},
                                           {"deprecated", Deprecated},
                                           {"insecure", Insecure},
                                           {"malicious", Malicious}});
}

} // namespace zorv::pkg
