/*
 * Declares the conversion of a Modrinth project and its members into package metadata.
 */
#pragma once

#include "net/modrinth_records.h"
#include "pkg/metadata.h"

#include <vector>

namespace zorv::pkg {

// Takes the members by value, so a caller can move its list in.
PackageMetadata metadata_from_modrinth(const net::modrinth::Project& project,
                                       std::vector<net::modrinth::Member> members);

} // namespace zorv::pkg
