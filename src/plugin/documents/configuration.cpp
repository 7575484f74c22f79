#include "plugin/documents/configuration.h"

#include "base/json/record.h"

namespace zorv::plugin {

json::Form<EmptyArg> describe(json::Tag<EmptyArg>) {
    return {.write = [](EmptyArg) { return json::Value{json::Object{}}; }};
}

json::Form<InstanceConfigHookArg> describe(json::Tag<InstanceConfigHookArg>) {
    using T = InstanceConfigHookArg;
    return json::record(
        "InstanceConfigHookArg", json::required("id", &T::id), json::required("config", &T::config));
}

json::Form<TemplateConfigHookArg> describe(json::Tag<TemplateConfigHookArg>) {
    using T = TemplateConfigHookArg;
    return json::record(
        "TemplateConfigHookArg", json::required("id", &T::id), json::required("config", &T::config));
}

json::Form<GetInstanceLogArg> describe(json::Tag<GetInstanceLogArg>) {
    using T = GetInstanceLogArg;
    return json::record("GetInstanceLogArg",
                        json::required("instance_id", &T::instance_id),
                        json::required("log_id", &T::log_id),
                        json::required("config", &T::config));
}

} // namespace zorv::plugin
