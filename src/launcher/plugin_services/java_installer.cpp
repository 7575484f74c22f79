#include "launcher/plugin_services/java_installer.h"

#include "base/error.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {

std::optional<game::InstalledJava> PluginJavaInstaller::install(std::string_view kind,
                                                                std::uint16_t major_version,
                                                                UpdateDepth depth,
                                                                const std::stop_token& stop) const {
    NoOpOutput silence;
    const Job job{silence, silence, stop};
    const plugin::InstallCustomJavaArg argument{std::string{kind}, std::to_string(major_version), depth};
    const auto answers = with_context("Failed to call install custom Java hook", [&] {
        return plugins_.call(plugin::hooks::install_custom_java, argument, job).all_results(job);
    });

    std::optional<game::InstalledJava> last_answer;
    for (const auto& answer : answers)
        if (answer)
            last_answer = {to_path(answer->path), answer->version};
    return last_answer;
}

} // namespace zorv::launcher
