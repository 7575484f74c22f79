#pragma once

#include "pkg/custom_instruction.h"

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// The loaded plugins as package scripts see them. What they report while they answer is not shown.
class LoadedScriptPlugins final : public pkg::ScriptPlugins {
public:
    explicit LoadedScriptPlugins(const plugin::PluginManager& plugins) : plugins_{plugins} {}

    bool is_loaded(std::string_view plugin_id) const override;
    std::vector<pkg::CustomPackageInstructionResult>
    run_custom_instruction(const pkg::CustomPackageInstructionArg& instruction,
                           const std::stop_token& stop) const override;

private:
    const plugin::PluginManager& plugins_;
};

} // namespace zorv::launcher
