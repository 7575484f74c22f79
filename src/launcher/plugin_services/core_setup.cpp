#include "launcher/plugin_services/core_setup.h"

#include "base/error.h"
#include "launcher/plugin_services/java_installer.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {

game::Core setup_core(const Paths& paths, const plugin::PluginManager& plugins, const net::HttpClient& client,
                      UpdateDepth depth, const Job& job) {
    auto core = with_context("Failed to initialize core", [&] { return game::Core{paths, client}; });
    core.set_custom_java_installer(std::make_unique<PluginJavaInstaller>(plugins));
    auto handles = with_context("Failed to call add_versions hook",
                                [&] { return plugins.call(plugin::hooks::add_versions, depth, job); });
    core.add_versions(handles.flatten_all_results(job));
    return core;
}

} // namespace zorv::launcher
