#pragma once

#include "common/paths.h"
#include "launcher/configuration/config.h"
#include "launcher/configuration/modification.h"
#include "plugin/hook_context.h"

namespace zorv::launcher {

/// What plugins see of one loaded configuration. What they create is saved, and shows in the next load.
class ConfigHookContext final : public plugin::HookContext {
public:
    /// The `plugins` are those who will keep this context.
    ConfigHookContext(const Config& loaded, Paths paths, const plugin::PluginManager& plugins);

    const config::InstanceConfigs& instances() const override { return instances_; }
    const config::TemplateConfigs& templates() const override { return templates_; }

    void create_instance(const std::string& id, const config::InstanceConfig& settings,
                         const std::stop_token& stop) const override;
    void create_template(const std::string& id, const config::TemplateConfig& settings,
                         const std::stop_token& stop) const override;

private:
    void save(const ConfigModification& modification, const std::stop_token& stop) const;

    config::InstanceConfigs instances_;
    config::TemplateConfigs templates_;
    Paths paths_;
    const plugin::PluginManager& plugins_;
};

} // namespace zorv::launcher
