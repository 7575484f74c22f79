/*
 * Declares the conversion of a Modrinth project and its team's members into package metadata.
 */
#pragma once

#include "pkg/metadata.h"
#include "pkg/modrinth/records.h"

#include <vector>

namespace zorv::pkg {

PackageMetadata metadata_from_modrinth(const pkg::modrinth::Project& project,
                                       std::vector<pkg::modrinth::Member> members);

} // namespace zorv::pkg
