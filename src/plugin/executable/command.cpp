#include "plugin/executable/command.h"

#include "base/text.h"
#include "common/launcher_version.h"
#include "plugin/context.h"
#include "plugin/diagnostics.h"
#include "plugin/plugin.h"

namespace zorv::plugin {
namespace {

std::map<std::string, std::string> environment_of(const ExecuteHandler& handler, const HookCall& call) {
    std::map<std::string, std::string> environment{
        {"ZORV_DATA_DIR", to_utf8(call.paths.data)},
        {"ZORV_CONFIG_DIR", to_utf8(call.paths.config)},
        {"ZORV_VERSION", std::string{launcher_version}},
        {"ZORV_PLUGIN", "1"},
        {"ZORV_HOOK_VERSION", std::to_string(call.hook.version)},
        {"ZORV_PLUGIN_LIST", join(call.plugin_ids, ",")},
    };
    if (call.plugin->custom_config)
        environment["ZORV_CUSTOM_CONFIG"] = *call.plugin->custom_config;
    if (const auto state = call.plugin->state->get(); !state.is_null())
        environment["ZORV_PLUGIN_STATE"] = json::to_text(state);
    if (call.context && handler.subscriptions.contains(HookSubscription::Instances))
        environment["ZORV_INSTANCES"] = json::to_text(call.context->instances());
    if (call.context && handler.subscriptions.contains(HookSubscription::Templates))
        environment["ZORV_TEMPLATES"] = json::to_text(call.context->templates());
    return environment;
}

std::string debug_text(const platform::Command& command) {
    auto text = json::to_text(command.program);
    for (const auto& argument : command.arguments)
        text += ' ' + json::to_text(argument);
    return text;
}

} // namespace

platform::Command prepare_command(const ExecuteHandler& handler, const HookCall& call,
                                  LauncherOutput& output) {
    platform::Command command{
        .program = replace_all(call.plugin->with_directory(handler.executable),
                               "${EXE_EXTENSION}",
                               platform::host_system().executable_suffix),
        .environment = environment_of(handler, call),
    };
    for (const auto& argument : handler.args)
        command.arguments.push_back(call.plugin->with_directory(argument));
    command.arguments.emplace_back(call.hook.name);
    command.arguments.push_back(json::to_text(call.argument));

    if (plugin_debug_enabled())
        output.show(TextKind::Simple, debug_text(command));
    return command;
}

} // namespace zorv::plugin
