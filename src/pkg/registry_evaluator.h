#pragma once

#include "pkg/custom_instruction.h"
#include "pkg/eval_data.h"
#include "pkg/registry.h"
#include "pkg/resolver.h"

#include <unordered_map>
#include <utility>

namespace zorv::pkg {

/// Gives the resolver the packages of a registry, and keeps what they evaluate to for the installation.
class RegistryEvaluator final : public PackageEvaluator {
public:
    RegistryEvaluator(PkgRegistry& registry, const ScriptPlugins& plugins, Job job)
        : registry_{registry}, plugins_{plugins}, job_{std::move(job)} {}

    void preload_packages(std::span<const PkgRequest> requests) override;
    std::vector<PkgRequest> names_of(const PkgRequest& request) override;
    PkgRequest get_declarative_request(const PkgRequest& request) override;
    std::shared_ptr<const PackageProperties> get_package_properties(const PkgRequest& request) override;
    PackageRelations eval_package(const PkgRequest& request, const EvalParameters& parameters) override;
    void note_failure(const Error& failure) override;

    /// The last evaluation of each package that had a successful one.
    const std::unordered_map<PkgRequest, EvalData>& evaluations() const { return evaluations_; }

private:
    std::shared_ptr<const Package> get_package(const PkgRequest& request);

    PkgRegistry& registry_;
    const ScriptPlugins& plugins_;
    Job job_;
    std::unordered_map<PkgRequest, EvalData> evaluations_;
};

} // namespace zorv::pkg
