/*
 * Gives the update depth its JSON form, with one lower-case name tied to each of the three depths.
 */
#include "common/update_depth.h"

#include "base/json/choice.h"

namespace zorv {

json::Form<UpdateDepth> describe(json::Tag<UpdateDepth>) {
    using enum UpdateDepth;
    return json::enumeration<UpdateDepth>("UpdateDepth",
                                          {{"shallow", Shallow}, {"full", Full}, {"force", Force}});
}

} // namespace zorv
