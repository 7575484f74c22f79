#pragma once

#include "base/json/form.h"

namespace zorv {

/// How far files that are already present are fetched again.
enum class UpdateDepth {
    Shallow, ///< Keep every file that exists.
    Full,    ///< Keep the files that pass their digest or size check.
    Force,   ///< Fetch everything again.
};

json::Form<UpdateDepth> describe(json::Tag<UpdateDepth>);

} // namespace zorv
