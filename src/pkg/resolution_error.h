#pragma once

#include "base/error.h"
#include "base/json/form.h"
#include "common/pkg_request.h"
#include "common/version_pattern.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorv::pkg {

/// Why an instance's packages could not be resolved. Self-contained, so that it can be stored and
/// shown after a restart: each `error` is the whole chain of the failure behind it, on one line.
struct ResolutionError {
    struct PackageContext {
        PkgRequest package;
        std::shared_ptr<const ResolutionError> inner;
    };
    struct FailedToPreload {
        std::string error;
    };
    struct FailedToGetProperties {
        PkgRequest package;
        std::string error;
    };
    struct NoValidVersionsFound {
        PkgRequest package;
        std::vector<VersionPattern> constraints;
    };
    struct ExtensionNotFulfilled {
        std::optional<PkgRequest> extender;
        PkgRequest extended;
    };
    struct ExplicitRequireNotFulfilled {
        PkgRequest required;
        PkgRequest requirer;
    };
    struct IncompatiblePackage {
        PkgRequest package;
        std::vector<std::string> refusers;
    };
    struct FailedToEvaluate {
        PkgRequest package;
        std::string error;
    };
    struct Misc {
        std::string error;
    };

    std::variant<PackageContext, FailedToPreload, FailedToGetProperties, NoValidVersionsFound,
                 ExtensionNotFulfilled, ExplicitRequireNotFulfilled, IncompatiblePackage, FailedToEvaluate,
                 Misc>
        reason{Misc{}};
    /// The sentence that the failure behind it wrote for the player, such as a service's refusal explained;
    /// empty where it had none. Not stored: the text holds it.
    std::string player_sentence{};

    /// Says that `inner` happened while resolving `package`.
    static ResolutionError in_package(PkgRequest package, ResolutionError inner);

    std::string text() const;

    /// This error as a failure for the player: its text, above the sentence of the failure behind it.
    Error failure() const;
};

json::Form<ResolutionError> describe(json::Tag<ResolutionError>);

} // namespace zorv::pkg
