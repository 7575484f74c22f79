#pragma once

#include "config/instance_config.h"
#include "config/template_config.h"

#include <stop_token>
#include <string>

namespace zorv::plugin {

/// What plugins see of the configuration, and how they add to it. Used from several threads at once.
class HookContext {
public:
    virtual ~HookContext() = default;

    /// As one load of the configuration resolved them. They never change, not even by the two below.
    virtual const config::InstanceConfigs& instances() const = 0;
    virtual const config::TemplateConfigs& templates() const = 0;

    virtual void create_instance(const std::string& id, const config::InstanceConfig& config,
                                 const std::stop_token& stop) const = 0;
    virtual void create_template(const std::string& id, const config::TemplateConfig& config,
                                 const std::stop_token& stop) const = 0;
};

} // namespace zorv::plugin
