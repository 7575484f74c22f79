#include "launcher/plugin_services/script_plugins.h"

#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {

bool LoadedScriptPlugins::is_loaded(std::string_view plugin_id) const {
    return plugins_.has_plugin(plugin_id);
}

std::vector<pkg::CustomPackageInstructionResult>
LoadedScriptPlugins::run_custom_instruction(const pkg::CustomPackageInstructionArg& instruction,
                                            const std::stop_token& stop) const {
    NoOpOutput silence;
    const Job job{silence, silence, stop};
    return plugins_.call(plugin::hooks::custom_package_instruction, instruction, job).all_results(job);
}

} // namespace zorv::launcher
