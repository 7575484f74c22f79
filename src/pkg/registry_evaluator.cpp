#include "pkg/registry_evaluator.h"

#include "base/error.h"
#include "pkg/evaluation.h"

namespace zorv::pkg {

// Only the preload reports a failing repository. The look-ups after it would say the same again and again.

void RegistryEvaluator::preload_packages(std::span<const PkgRequest> requests) {
    registry_.preload_packages(requests, job_);
}

void RegistryEvaluator::note_failure(const Error& failure) {
    // The failure itself, so that the player sees its sentence and can read the rest of its chain.
    job_.output.display_debug(MessageContents::failure(TextKind::Warning, failure));
}

std::vector<PkgRequest> RegistryEvaluator::names_of(const PkgRequest& request) {
    return registry_.names_of(request);
}

PkgRequest RegistryEvaluator::get_declarative_request(const PkgRequest& request) {
    NoOpOutput silence;
    return registry_.get_declarative_request(request, {silence, silence, job_.stop});
}

std::shared_ptr<const PackageProperties>
RegistryEvaluator::get_package_properties(const PkgRequest& request) {
    return get_package(request)->get_properties(job_.stop);
}

PackageRelations RegistryEvaluator::eval_package(const PkgRequest& request,
                                                 const EvalParameters& parameters) {
    const auto package = get_package(request);
    auto data = pkg::eval_package(*package, parameters, EvalPurpose::Resolution, plugins_, job_.stop);
    return evaluations_.insert_or_assign(request, std::move(data)).first->second.relations;
}

std::shared_ptr<const Package> RegistryEvaluator::get_package(const PkgRequest& request) {
    NoOpOutput silence;
    return with_context("Failed to get package", [&] {
        return registry_.get(request, {silence, silence, job_.stop});
    });
}

} // namespace zorv::pkg
