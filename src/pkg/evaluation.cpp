/*
 * Loads a package, checks that it suits the instance, and hands it to the declarative or the
 * script evaluator according to what parsing gave. A misfit ends in an error, except for the wrong
 * side, which yields a result with just the request, the permissions and a flag. Forcing skips the
 * whole check.
 */
#include "pkg/evaluation.h"

#include "base/error.h"
#include "base/text.h"
#include "pkg/declarative_eval.h"
#include "pkg/script/interpreter.h"

#include <algorithm>

namespace zorv::pkg {
namespace {

// A missing list and an empty one both mean no restriction; otherwise one matching entry is
// enough.
template <class T, class Test>
bool allows(const std::optional<std::vector<T>>& supported, Test test) {
    return !supported || supported->empty() || std::ranges::any_of(*supported, test);
}

/// False for a package that is only for the other side; fails for one that does not fit otherwise.
bool check_package_support(const PackageProperties& properties, Side side, const EvalConstants& constants) {
    const auto fits_game = [&](const VersionPattern& pattern) {
        return pattern.matches(*constants.version, constants.version_list);
    };
    // An unknown version skips this test, which also keeps `fits_game` from dereferencing an empty
    // optional.
    if (constants.version && !allows(properties.supported_versions, fits_game))
        throw Error{"Package does not support this Minecraft version"};
    if (!allows(properties.supported_loaders,
                [&](const auto& loader) { return loader.matches(constants.loader); })) {
        std::vector<std::string> loaders;
        // The list can be dereferenced here because `allows` is false only for one that exists and
        // has entries.
        for (const LoaderMatch& loader : *properties.supported_loaders)
            loaders.push_back(loader.id());
        fail("Package does not support this loader, {}: it is for {}",
             constants.loader.display_name(),
             join(loaders, ", "));
    }
    // Comes after version and loader, so a mismatch there throws even for a package of the other
    // side, but before the system checks, which such a package never reaches.
    if (!allows(properties.supported_sides, [&](auto supported) { return supported == side; }))
        return false;
    if (!allows(properties.supported_operating_systems,
                [](auto os) { return os == host_operating_system(); }))
        throw Error{"Package does not support your operating system"};
    if (!allows(properties.supported_architectures, [](auto cpu) { return cpu == host_architecture; }))
        throw Error{"Package does not support your system architecture"};
    return true;
}

} // namespace

EvalData eval_package(const Package& package, const EvalParameters& parameters, EvalPurpose purpose,
                      const ScriptPlugins& plugins, const std::stop_token& stop) {
    // This local shares ownership of the parsed form, so the references taken from it below last
    // through the evaluation.
    const auto parsed = package.ensure_parsed(stop);
    const auto properties = package.get_properties(stop);
    if (!parameters.force && !check_package_support(*properties, parameters.side, *parameters.constants))
        return {.package = package.request(), .permissions = parameters.permissions, .for_other_side = true};

    if (const auto* document = std::get_if<std::shared_ptr<const DeclarativePackage>>(&parsed))
        return eval_declarative_package(package.request(), **document, parameters);
    const auto& routines = *std::get<std::shared_ptr<const script::Parsed>>(parsed);
    return script::eval_script_package(package.request(), routines, parameters, purpose, plugins, stop);
}

} // namespace zorv::pkg
