#include "launcher/configuration/config_hook_context.h"

namespace zorv::launcher {

ConfigHookContext::ConfigHookContext(const Config& loaded, Paths paths, const plugin::PluginManager& plugins)
    : templates_{loaded.consolidated_templates}, paths_{std::move(paths)}, plugins_{plugins} {
    for (const auto& [id, instance] : loaded.instances)
        instances_.emplace(id, instance.config);
}

void ConfigHookContext::create_instance(const std::string& id, const config::InstanceConfig& settings,
                                        const std::stop_token& stop) const {
    save(AddInstance{id, settings}, stop);
}

void ConfigHookContext::create_template(const std::string& id, const config::TemplateConfig& settings,
                                        const std::stop_token& stop) const {
    save(AddTemplate{id, settings}, stop);
}

void ConfigHookContext::save(const ConfigModification& modification, const std::stop_token& stop) const {
    NoOpOutput silent;
    write_modified_config({modification}, paths_, plugins_, {silent, silent, stop});
}

} // namespace zorv::launcher
