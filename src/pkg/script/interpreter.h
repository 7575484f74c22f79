#pragma once

#include "pkg/evaluation.h"
#include "pkg/script/parsed.h"

#include <stop_token>

namespace zorv::pkg::script {

/// Runs the routine `install`, within bounds on its depth, its steps and the text that it builds.
EvalData eval_script_package(const PkgRequest& package, const Parsed& script,
                             const EvalParameters& parameters, EvalPurpose purpose,
                             const ScriptPlugins& plugins, const std::stop_token& stop);

} // namespace zorv::pkg::script
