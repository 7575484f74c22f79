#include "launcher/plugin_services/game_files_setup.h"

#include "base/error.h"
#include "launcher/plugin_services/java_installer.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {

game::GameFiles setup_game_files(const Paths& paths, const plugin::PluginManager& plugins,
                                 const net::HttpClient& client, UpdateDepth depth, const Job& job) {
    auto game_files = with_context("Failed to initialize core", [&] {
        return game::GameFiles{paths, client};
    });
    game_files.set_custom_java_installer(std::make_unique<PluginJavaInstaller>(plugins));
    auto handles = with_context("Failed to call add_versions hook",
                                [&] { return plugins.call(plugin::hooks::add_versions, depth, job); });
    game_files.add_versions(handles.flatten_all_results(job));
    return game_files;
}

} // namespace zorv::launcher
