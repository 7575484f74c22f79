#pragma once

#include "pkg/declarative.h"
#include "pkg/modrinth/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv::pkg {

inline constexpr std::string_view modrinth_repository_id = "modrinth";

/// A package with one addon, whose versions are the project's, newest first. Adds to `warnings` what the
/// player should know of versions that are left out.
DeclarativePackage gen_from_modrinth(const pkg::modrinth::Project& project,
                                     std::vector<pkg::modrinth::Version> versions,
                                     std::vector<pkg::modrinth::Member> members,
                                     std::vector<std::string>* warnings = nullptr);

/// As much of the package as a search hit tells: enough for a preview, and no versions.
DeclarativePackage gen_from_search_hit(const pkg::modrinth::SearchedProject& hit);

} // namespace zorv::pkg
