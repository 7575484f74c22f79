#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv::pkg {

enum class OperatingSystem { Windows, Linux, MacOS, Unix, Other };

enum class Architecture { X86, X86_64, Arm, Other };

/// What the launcher runs on. Packages name it exactly: `Unix` does not cover `Linux`.
OperatingSystem host_operating_system();
inline constexpr Architecture host_architecture = Architecture::X86_64;

/// The name in a script, where JSON's "mac_o_s" is "macos".
std::optional<OperatingSystem> parse_operating_system_word(std::string_view word);

json::Form<OperatingSystem> describe(json::Tag<OperatingSystem>);
json::Form<Architecture> describe(json::Tag<Architecture>);

} // namespace zorv::pkg
