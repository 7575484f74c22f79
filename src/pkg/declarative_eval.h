#pragma once

#include "pkg/declarative.h"
#include "pkg/eval_data.h"
#include "pkg/eval_parameters.h"

#include <span>

namespace zorv::pkg {

EvalData eval_declarative_package(const PkgRequest& package, const DeclarativePackage& document,
                                  const EvalParameters& parameters);

/// Of the versions whose conditions hold: the newest preferred release, else the newest release, and among
/// equals the one made for the fewest loaders. Null when none fits. Also takes
/// `Package::get_content_versions`.
const DeclarativeAddonVersion* choose_addon_version(std::span<const DeclarativeAddonVersion> versions,
                                                    const EvalParameters& parameters,
                                                    const PackageProperties& properties);

} // namespace zorv::pkg
