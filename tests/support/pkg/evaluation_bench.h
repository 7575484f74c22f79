#pragma once

#include "pkg/evaluation.h"

#include <string>
#include <utility>
#include <vector>

namespace zorv::test {

/// Has loaded the plugin "extras", and gives the same answers to every custom instruction.
struct ScriptedPlugins : pkg::ScriptPlugins {
    std::vector<pkg::CustomPackageInstructionResult> answers;
    mutable std::vector<pkg::CustomPackageInstructionArg> received;

    bool is_loaded(std::string_view plugin_id) const override { return plugin_id == "extras"; }

    std::vector<pkg::CustomPackageInstructionResult>
    run_custom_instruction(const pkg::CustomPackageInstructionArg& instruction,
                           const std::stop_token&) const override {
        received.push_back(instruction);
        return answers;
    }
};

/// Evaluates packages for a Fabric client of 1.20, or whatever a test makes of it.
struct EvaluationBench {
    pkg::EvalConstants constants{.version = "1.20",
                                 .version_list = {"1.7", "1.8", "1.12.2", "1.13", "1.20", "1.21"},
                                 .loader = Loader::Fabric};
    pkg::EvalParameters parameters;
    pkg::EvalPurpose purpose = pkg::EvalPurpose::Resolution;
    ScriptedPlugins plugins;

    pkg::EvalData evaluate(const pkg::Package& package) {
        parameters.constants = std::make_shared<const pkg::EvalConstants>(constants);
        return pkg::eval_package(package, parameters, purpose, plugins, {});
    }

    pkg::EvalData evaluate(std::string text, pkg::PackageContentType type) {
        return evaluate({PkgRequest::parse("main:extra"), pkg::InlinePackage{std::move(text)}, type});
    }
};

} // namespace zorv::test
