#pragma once

#include "pkg/custom_instruction.h"
#include "pkg/eval_data.h"
#include "pkg/eval_parameters.h"
#include "pkg/package.h"

#include <stop_token>

namespace zorv::pkg {

enum class EvalPurpose {
    /// The package is one of an instance's: its relations are resolved and its addons installed.
    Resolution,
    /// Only the package's own file is wanted, so a script's relation instructions are passed over.
    Modpack,
};

/// Loads the package and evaluates it. Unless forced, a package that does not support the instance fails;
/// but one that is merely for the other side comes to nothing.
EvalData eval_package(const Package& package, const EvalParameters& parameters, EvalPurpose purpose,
                      const ScriptPlugins& plugins, const std::stop_token& stop);

} // namespace zorv::pkg
