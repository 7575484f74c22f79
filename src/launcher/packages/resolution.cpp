/*
 * Turns wanted packages into a sorted list of resolved ones, each paired with its evaluation.
 * configured_and_kept_packages can build the wanted list from the configuration and the lock file;
 * resolve_instance_packages then runs the resolver on it with the instance's stability and
 * overrides. A failure is shown through the prompts and then thrown, while remarks on a success go
 * to the job's output. The evaluator has to live until its evaluations have been put into the
 * result.
 */
#include "launcher/packages/resolution.h"

#include "base/error.h"
#include "base/text.h"
#include "launcher/plugin_services/script_plugins.h"
#include "pkg/registry_evaluator.h"

#include <algorithm>
#include <set>

namespace zorv::launcher {
namespace {

// Serves both the base parameters and the kept dependencies, so the two fall back to Latest alike.
PackageStability stability_of(const Instance& instance) {
    return instance.config.package_stability.value_or(PackageStability::Latest);
}

// Changes a copy, so the instance's configuration stays as it is. The suppress list takes in the
// modpack's packages only when the lock file has a modpack.
config::PackageOverrides overrides_of(const Instance& instance, const InstanceLockfileContents& locked) {
    auto overrides = instance.config.overrides;
    if (locked.modpack)
        overrides.suppress = parse_package_ref_list(overrides.suppress, locked.modpack->packages);
    return overrides;
}

// Returns only with a result, so the code after it need not look for an error. The outcome is
// taken by value so that the result can be moved out.
pkg::ResolutionResult resolved_or_reported(std::variant<pkg::ResolutionResult, pkg::ResolutionError> outcome,
                                           const std::string& instance_id, PackagePrompts& prompts) {
    if (const auto* error = std::get_if<pkg::ResolutionError>(&outcome)) {
        prompts.display_resolution_error(*error, instance_id);
        // Why, beneath the fixed messages, so that the failure's toast says it.
        throw error->failure()
            .under("Package resolution failed")
            .under(fmt::format("Failed to resolve package dependencies for instance '{}'", instance_id))
            .under("Failed to resolve dependencies for instance");
    }
    return std::get<pkg::ResolutionResult>(std::move(outcome));
}

void show_remarks(const pkg::ResolutionResult& result, LauncherOutput& output) {
    for (const auto& request : result.dropped)
        output.show(TextKind::Warning,
                    fmt::format("Evaluation for package {} not in map. Hopefully it is optional.",
                                request.full_text()),
                    MessageLevel::Debug);
    // Only inverted recommendations, those against a package, are worth a warning here.
    for (const auto& [request, invert] : result.recommendations) {
        if (!invert)
            continue;
        // A request without a parent has no package to name, and the message then begins with "A
        // package".
        const auto& critic = request.source.parent;
        const auto subject = critic ? fmt::format("The package '{}'", critic->source_chain()) : "A package";
        output.show(TextKind::Warning,
                    fmt::format("{} recommends against the use of the package '{}', which is installed",
                                subject,
                                request.full_text()));
    }
}

// Takes its own list, as sorting would otherwise reorder the caller's.
void trace_dependencies(std::vector<PkgRequest> requests, pkg::PkgRegistry& registry, const Job& job) {
    job.output.show(TextKind::Header, "Dependencies:", MessageLevel::Trace);
    std::sort(requests.begin(), requests.end());
    for (const auto& request : requests)
        job.output.display_trace(MessageContents::package(registry.get_declarative_request(request, job),
                                                          MessageContents::simple("Dependency")));
}

} // namespace

// The constants are copied into shared ownership, so the parameters do not depend on how long the
// caller's object lives.
pkg::EvalParameters base_eval_parameters(const Instance& instance, const pkg::EvalConstants& constants) {
    return {.stability = stability_of(instance),
            .constants = std::make_shared<const pkg::EvalConstants>(constants)};
}

// The key "repo:my.pack" gives the repository "repo" and the id "my.pack"; a key without a colon
// is all id.
PkgRequest locked_request(std::string_view key) {
    // A key has no slug, so `PkgRequest::parse` would cut an id that holds a full stop.
    if (const auto parts = split_once(key, ":"))
        return {.id = std::string{parts->second}, .repository = std::string{parts->first}};
    return {.id = std::string{key}};
}

// With a configured now, a and b configured at the last run, and a, b and c in the lock file, only
// c is kept, followed by a from the configuration. b was dropped by the player, so it returns only
// if resolution needs it.
std::vector<pkg::PackageConfig> configured_and_kept_packages(const Instance& instance,
                                                             const InstanceLockfileContents& locked) {
    std::set<std::string> chosen_now_or_before;
    for (const auto& package : instance.packages)
        chosen_now_or_before.insert(package.req.to_string());
    for (const auto& text : locked.configured_packages)
        chosen_now_or_before.insert(PkgRequest::parse(text).to_string());

    std::vector<pkg::PackageConfig> packages;
    for (const auto& [key, installed] : locked.packages) {
        if (chosen_now_or_before.contains(key))
            continue;
        auto request = locked_request(key);
        // Asks for the installed version as a preference, so a kept dependency does not pin it.
        if (installed.content_version)
            request.content_version = {VersionPattern::Kind::Prefer, *installed.content_version};
        packages.push_back({.req = std::move(request), .stability = stability_of(instance)});
    }
    packages.insert(packages.end(), instance.packages.begin(), instance.packages.end());
    return packages;
}

std::vector<ResolvedPackage> resolve_instance_packages(std::span<const pkg::PackageConfig> wanted,
                                                       const Instance& instance,
                                                       const InstanceLockfileContents& locked,
                                                       const pkg::EvalConstants& constants,
                                                       const PackageServices& services, const Job& job) {
    // Declared before the evaluator that is given it, and so destroyed after it.
    const LoadedScriptPlugins plugins{services.plugins};
    pkg::RegistryEvaluator evaluator{services.registry, plugins, job};
    // Stands outside the block because the process scope ends before the dependencies are traced,
    // while the result is still needed.
    pkg::ResolutionResult result;
    {
        const ProcessScope process{job.output};
        job.output.show(TextKind::StartProcess, msg::StartResolvingDependencies);
        auto outcome = pkg::resolve(
            wanted, base_eval_parameters(instance, constants), overrides_of(instance, locked), evaluator);
        result = resolved_or_reported(std::move(outcome), instance.id, services.prompts);
        show_remarks(result, job.output);
        job.output.show(TextKind::Success, msg::DependenciesResolved);
    }
    // Moves out this one list; result.packages is still used below.
    trace_dependencies(std::move(result.packages_with_source), services.registry, job);

    // Sorted, so the order of installing does not hang on the order in which the resolver found
    // the packages.
    std::sort(result.packages.begin(), result.packages.end());
    std::vector<ResolvedPackage> packages;
    // at throws for a request that has no evaluation, so none gets through with an empty one.
    for (const auto& request : result.packages)
        packages.push_back({request, evaluator.evaluations().at(request)});
    return packages;
}

} // namespace zorv::launcher
