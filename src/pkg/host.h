#pragma once

#include "base/json/form.h"

namespace zorv::pkg {

enum class OperatingSystem { Windows, Linux, MacOS, Unix, Other };

enum class Architecture { X86, X86_64, Arm, Other };

/// What the launcher runs on. Packages name it exactly: `Unix` does not cover `Linux`.
OperatingSystem host_operating_system();
inline constexpr Architecture host_architecture = Architecture::X86_64;

json::Form<OperatingSystem> describe(json::Tag<OperatingSystem>);
json::Form<Architecture> describe(json::Tag<Architecture>);

} // namespace zorv::pkg
