#pragma once

#include "net/modrinth_records.h"
#include "pkg/declarative.h"

#include <string_view>
#include <vector>

namespace zorv::pkg {

inline constexpr std::string_view modrinth_repository_id = "modrinth";

/// A package with one addon, whose versions are the project's, newest first.
DeclarativePackage gen_from_modrinth(const net::modrinth::Project& project,
                                     std::vector<net::modrinth::Version> versions,
                                     std::vector<net::modrinth::Member> members);

/// As much of the package as a search hit tells: enough for a preview, and no versions.
DeclarativePackage gen_from_search_hit(const net::modrinth::SearchedProject& hit);

} // namespace zorv::pkg
