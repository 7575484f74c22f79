#pragma once

#include "base/json/form.h"

#include <optional>
#include <string_view>

namespace zorv::pkg {

/// Packages may give a value by its number, so each keeps the one it has.
enum class OperatingSystem { Windows = 0, Linux = 1, MacOS = 2, Unix = 3, Other = 4 };

/// Packages may give a value by its number, so each keeps the one it has.
enum class Architecture { X86 = 0, X86_64 = 1, Arm = 2, Other = 3 };

/// What the launcher runs on. Packages name it exactly: `Unix` does not cover `Linux`.
OperatingSystem host_operating_system();
inline constexpr Architecture host_architecture = Architecture::X86_64;

/// The name in a script, where JSON's "mac_o_s" is "macos".
std::optional<OperatingSystem> parse_operating_system_word(std::string_view word);

json::Form<OperatingSystem> describe(json::Tag<OperatingSystem>);
json::Form<Architecture> describe(json::Tag<Architecture>);

} // namespace zorv::pkg
