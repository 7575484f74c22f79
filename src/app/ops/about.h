#pragma once

#include "app/operation.h"
#include "platform/system.h"

namespace zorv::app {

struct AboutInfo {
    /// A runtime configuration lies beside the program.
    bool portable = false;
    /// The time of the build, in seconds since 1970.
    std::string build_number;
    std::string release_date;
    platform::SystemVersion system;
};

struct FetchAbout {
    AboutInfo run(Context& context) const;
    bool operator==(const FetchAbout&) const = default;
};

} // namespace zorv::app
