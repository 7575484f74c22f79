#pragma once

#include "pkg/declarative.h"
#include "pkg/modrinth/records.h"

#include <string_view>
#include <vector>

namespace zorv::pkg {

inline constexpr std::string_view modrinth_repository_id = "modrinth";

/// A package with one addon, whose versions are the project's, newest first.
DeclarativePackage gen_from_modrinth(const pkg::modrinth::Project& project,
                                     std::vector<pkg::modrinth::Version> versions,
                                     std::vector<pkg::modrinth::Member> members);

/// As much of the package as a search hit tells: enough for a preview, and no versions.
DeclarativePackage gen_from_search_hit(const pkg::modrinth::SearchedProject& hit);

} // namespace zorv::pkg
