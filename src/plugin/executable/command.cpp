/*
 * Turns one hook call into a program, arguments and an environment that are ready to be spawned.
 * `prepare_command` puts the parts together, shows them when plugin debugging is on, and hands
 * them to `refuse_overlong`, so that a command which the system could not carry fails here, before
 * any program has started. Nothing is cached: each call reads the plugin's state and the context's
 * lists afresh.
 */
#include "plugin/executable/command.h"

#include "base/error.h"
#include "base/text.h"
#include "common/launcher_version.h"
#include "platform/command_limits.h"
#include "plugin/diagnostics.h"
#include "plugin/hook_context.h"
#include "plugin/plugin.h"

#include <fmt/core.h>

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
    // Left out when the plugin has none, so that a program can tell no configuration from an empty
    // one.
    if (call.plugin->custom_config)
        environment["ZORV_CUSTOM_CONFIG"] = *call.plugin->custom_config;
    // What an earlier hook or the worker stored with `set_state` reaches the next program this
    // way. A null state leaves the variable out.
    if (const auto state = call.plugin->state->get(); !state.is_null())
        environment["ZORV_PLUGIN_STATE"] = json::to_text(state);
    // Only a handler that subscribes gets the instances, and only where the call has a context;
    // otherwise the variable is absent rather than an empty list.
    if (call.context && handler.subscriptions.contains(HookSubscription::Instances))
        environment["ZORV_INSTANCES"] = json::to_text(call.context->instances());
    if (call.context && handler.subscriptions.contains(HookSubscription::Templates))
        environment["ZORV_TEMPLATES"] = json::to_text(call.context->templates());
    return environment;
}

// Quoting each part as JSON keeps the borders between arguments visible: the arguments `a b` and
// `c` show as "a b" "c", not as three words. The environment is not shown.
std::string debug_text(const platform::Command& command) {
    auto text = json::to_text(command.program);
    for (const auto& argument : command.arguments)
        text += ' ' + json::to_text(argument);
    return text;
}

/// Windows caps the command line and each variable, and Linux each text, far below what a plugin's state or a
/// large instance's argument can reach; told now, the player knows which plugin to blame.
void refuse_overlong(const platform::Command& command, const HookCall& call, const platform::System& system) {
    const auto overlong = platform::find_overlong(command, system);
    if (!overlong)
        return;
    const auto unit = system.counts_utf16 ? "characters" : "bytes";
    if (const auto* name = std::get_if<std::string>(&overlong->part))
        fail("{} for hook '{}' is {} {} too long for {}'s environment ({} at most)",
             *name,
             call.hook.name,
             overlong->excess,
             unit,
             system.display_name,
             overlong->limit);
    const auto index = std::get<std::size_t>(overlong->part);
    // With two handler arguments the list is those two, the hook's name and its argument. Index 3
    // is then the last (3 + 1 == 4) and is named as the hook's argument, while index 0 is told as
    // "Argument 1".
    const auto what =
        index + 1 == command.arguments.size()
            ? fmt::format("The argument of hook '{}'", call.hook.name)
            : fmt::format("Argument {} of the command for hook '{}'", index + 1, call.hook.name);
    fail("{} is {} {} too long for {}'s command line ({} at most)",
         what,
         overlong->excess,
         unit,
         system.display_name,
         overlong->limit);
}

} // namespace

platform::Command prepare_command(const ExecuteHandler& handler, const HookCall& call, LauncherOutput& output,
                                  const platform::System& system) {
    platform::Command command{
        .program = replace_all(
            call.plugin->with_directory(handler.executable), "${EXE_EXTENSION}", system.executable_suffix),
        .environment = environment_of(handler, call),
    };
    for (const auto& argument : handler.args)
        command.arguments.push_back(call.plugin->with_directory(argument));
    // These two must stay last and in this order: `refuse_overlong` takes the last index for the
    // hook's argument, and the spawn failure in `HookProcess` reports the size of the last one.
    command.arguments.emplace_back(call.hook.name);
    command.arguments.push_back(json::to_text(call.argument));

    // Comes before the length check, so that a command which is refused can still be seen.
    if (plugin_debug_enabled())
        output.show(TextKind::Simple, debug_text(command));
    refuse_overlong(command, call, system);
    return command;
}

} // namespace zorv::plugin
