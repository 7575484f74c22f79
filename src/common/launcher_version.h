#pragma once

#include <compare>
#include <string_view>

namespace zorv {

/// The version of this build. The runtime configuration's `launcher.version` does not change it.
inline constexpr std::string_view launcher_version = "0.0.1-beta";

/// Compares loosely written versions part by part, numbers as numbers: 1.2 == 1.2.0, and
/// 1.2-beta < 1.2 < 1.10. Unordered (so neither `<` nor `>` holds) when a text has no number.
std::partial_ordering compare_versions(std::string_view left, std::string_view right);

/// Whether something that asks for launcher `version` was made for a later one than this.
bool is_newer_than_launcher(std::string_view version);

} // namespace zorv
