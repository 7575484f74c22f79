#pragma once

#include "pkg/script/parsed.h"

// The routines `meta` and `properties` are read, never run: they hold nothing but setters.

namespace zorv::pkg::script {

PackageMetadata read_script_metadata(const Parsed& script);
PackageProperties read_script_properties(const Parsed& script);

} // namespace zorv::pkg::script
