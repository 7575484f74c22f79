#pragma once

#include "base/error.h"
#include "common/pkg_request.h"
#include "config/package_entries.h"
#include "pkg/eval_parameters.h"
#include "pkg/package_config.h"
#include "pkg/properties.h"
#include "pkg/relations.h"
#include "pkg/resolution_error.h"

#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace zorv::pkg {

/// The resolver's only way to packages. A cancellation thrown here passes through `resolve`.
class PackageEvaluator {
public:
    virtual ~PackageEvaluator() = default;

    /// Announces a batch of packages that are about to be asked for.
    virtual void preload_packages(std::span<const PkgRequest> requests) = 0;
    /// Every request that gets the same package, the one that names it for good first, as
    /// `PkgRegistry::names_of`. Asked once of each preloaded request; never fails.
    virtual std::vector<PkgRequest> names_of(const PkgRequest& request) { return {request}; }
    /// As `PkgRegistry::get_declarative_request`.
    virtual PkgRequest get_declarative_request(const PkgRequest& request) = 0;
    virtual std::shared_ptr<const PackageProperties> get_package_properties(const PkgRequest& request) = 0;
    /// A package is evaluated again whenever it meets a new constraint; the last evaluation counts.
    virtual PackageRelations eval_package(const PkgRequest& request, const EvalParameters& parameters) = 0;
    /// Hears each failure with its causes, since a `ResolutionError` keeps only the outermost message.
    virtual void note_failure(const Error& /*failure*/) {}
};

struct UnfulfilledRecommendation {
    /// Its source names the package that makes the recommendation.
    PkgRequest req{};
    /// Set for an installed package that is recommended against, clear for a missing one that is recommended.
    bool invert = false;
};

struct ResolutionResult {
    /// What to install, each evaluated, as the request that first brought it in and in that order.
    std::vector<PkgRequest> packages{};
    /// The same packages, each with the strongest of the reasons why it is required as its source.
    std::vector<PkgRequest> packages_with_source{};
    /// Optional packages that failed. They are not to be installed, even if they have been evaluated.
    std::vector<PkgRequest> dropped{};
    std::vector<UnfulfilledRecommendation> recommendations{};
};

/// Turns an instance's configured packages into the complete and consistent set to install, or finds the
/// first reason why there is none. Of two configurations that name one package by different names, the later
/// gives the package its name and settings.
std::variant<ResolutionResult, ResolutionError> resolve(std::span<const PackageConfig> configured,
                                                        const EvalParameters& base_parameters,
                                                        const config::PackageOverrides& overrides,
                                                        PackageEvaluator& evaluator);

} // namespace zorv::pkg
