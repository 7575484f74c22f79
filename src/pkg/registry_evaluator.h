#pragma once

#include "pkg/custom_instruction.h"
#include "pkg/eval_data.h"
#include "pkg/registry.h"
#include "pkg/resolver.h"

#include <optional>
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
    /// The resolver keeps only the message of a failure, beside the package's name: the causes go into it.
    template <class Work>
    auto in_one_message(const Work& work);

    PkgRegistry& registry_;
    const ScriptPlugins& plugins_;
    Job job_;
    std::unordered_map<PkgRequest, EvalData> evaluations_;
    /// The last failure that went into one message, with its chain, for the note that follows it.
    std::optional<Error> last_failure_;
};

} // namespace zorv::pkg
