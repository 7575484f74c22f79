#pragma once

#include "base/json/form.h"
#include "config/instance_config.h"
#include "config/template_config.h"

#include <string>

// What is exchanged with plugins that provide instances and templates of their own.

namespace zorv::plugin {

/// Written as `{}`.
struct EmptyArg {};

struct InstanceConfigHookArg {
    std::string id;
    config::InstanceConfig config;
};

struct TemplateConfigHookArg {
    std::string id;
    config::TemplateConfig config;
};

using GetInstanceLogsArg = InstanceConfigHookArg;

struct GetInstanceLogArg {
    std::string instance_id;
    std::string log_id;
    config::InstanceConfig config;
};

json::Form<EmptyArg> describe(json::Tag<EmptyArg>);
json::Form<InstanceConfigHookArg> describe(json::Tag<InstanceConfigHookArg>);
json::Form<TemplateConfigHookArg> describe(json::Tag<TemplateConfigHookArg>);
json::Form<GetInstanceLogArg> describe(json::Tag<GetInstanceLogArg>);

} // namespace zorv::plugin
