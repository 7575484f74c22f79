/*
 * Builds plugins on disk from short declarations. A declaration writes any files that the hook
 * needs, then goes through `handler`, which changes the manifest held in memory and has `save`
 * write it again as a whole. The ready-made ones answer with a constant in the manifest, through
 * an `sh` script, or through a copied program that looks beside itself for `<hook>.answer` and
 * then `<hook>.steps`. Those files outlast the declaration that wrote them.
 */
#include "support/plugin/stand_in_plugin.h"

#include "base/files.h"
#include "base/text.h"
#include "plugin/manifest.h"
#include "plugin/plugins_config.h"

#include <fmt/core.h>

namespace zorv::test {
namespace {

// Goes before each script's body. The script gets the hook's name as `$1` and its argument as
// `$2`, and finds its folder by cutting the file name from `$0`. In `printf`, `%%` gives one
// percent sign, so `result null` prints `%_{"set_result":null}`. `await` also ends when the folder
// is gone, so that no script is left waiting for ever.
constexpr std::string_view script_start = R"sh(dir=${0%/*}
argument=$2
action() { printf '%%_%s\n' "$1"; }
result() { action "{\"set_result\":$1}"; }
await() { until [ -e "$1" ] || [ ! -d "$dir" ]; do sleep 0.01; done; }
)sh";

// Nothing is special to `sh` within single quotes but the quote itself, which has to close them,
// be escaped and open them again: the JSON `"it's"` becomes `'"it'\''s"'`.
std::string quoted_for_sh(const json::Value& value) {
    return "'" + replace_all(json::to_text(value), "'", R"('\'')") + "'";
}

} // namespace

StandInPlugin::StandInPlugin(const Paths& paths, const std::string& id)
    : folder_{paths.plugins / to_path(id)},
      manifest_{json::Object{
          {"id", id}, {"protocol_version", 3}, {"raw_transfer", true}, {"hooks", json::Object{}}}} {
    save();
    plugin::enable_plugin(id, paths.config);
}

StandInPlugin& StandInPlugin::constant(std::string_view hook, std::string_view answer) {
    return handler(hook, fmt::format(R"({{"constant": {}}})", answer));
}

StandInPlugin& StandInPlugin::script(std::string_view hook, std::string_view body) {
    file(fmt::format("{}.sh", hook), fmt::format("{}{}\n", script_start, body));
    return handler(hook, fmt::format(R"({{"executable": "sh", "args": ["${{PLUGIN_DIR}}/{}.sh"]}})", hook));
}

StandInPlugin& StandInPlugin::steps(std::string_view hook, std::string_view steps) {
    // The program answers from a file of an earlier declaration first, if it is still there.
    remove_path(folder_ / to_path(fmt::format("{}.answer", hook)));
    file(fmt::format("{}.steps", hook), steps);
    return handler(hook, json::to_text(json::Value{json::Object{{"executable", copy_program()}}}));
}

StandInPlugin& StandInPlugin::recording(std::string_view hook, std::string_view answer) {
    if (platform::host_system().scripts == platform::ScriptKind::Windows) {
        remove_path(folder_ / to_path(fmt::format("{}.steps", hook)));
        file(fmt::format("{}.answer", hook), json::to_text(json::parse(answer)));
        return handler(hook, json::to_text(json::Value{json::Object{{"executable", copy_program()}}}));
    }
    // The argument is kept before the answer is given, so a test that has the answer can already
    // find the call. The copied program keeps the same order and the same format, one argument a
    // line.
    return script(hook,
                  fmt::format(R"(printf '%s\n' "$argument" >> "$dir/{}.calls"; result {})",
                              hook,
                              quoted_for_sh(json::parse(answer))));
}

// Oldest call first, and empty where the hook has never run. Declaring the hook again does not
// clear the calls kept so far.
std::vector<json::Value> StandInPlugin::calls(std::string_view hook) const {
    const auto text = read_file_if_present(folder_ / to_path(fmt::format("{}.calls", hook))).value_or("");
    std::vector<json::Value> arguments;
    for (const auto line : split_lines(text))
        arguments.push_back(json::parse(line));
    return arguments;
}

// Relies on what the program does with neither an `.answer` nor a `.steps` file for
// `on_instance_setup` beside it: it hands back its own arguments, all but the last two, which are
// the hook's name and argument.
StandInPlugin& StandInPlugin::arguments_to_game(const std::vector<std::string>& arguments,
                                                bool through_script) {
    const auto& system = platform::host_system();
    auto executable = copy_program();
    if (through_script) {
        const bool is_batch = system.scripts == platform::ScriptKind::Windows;
        const auto script = is_batch ? "hook.cmd" : "hook.sh";
        // Both scripts pass every argument on. `%~dp0` already ends in a backslash, so `hook.exe`
        // follows it directly, and `@` keeps `cmd` from echoing the command into the output.
        // `exec` puts the program in the shell's place, so no shell stays between it and its
        // caller.
        write_file(folder_ / script,
                   is_batch ? "@\"%~dp0hook.exe\" %*\r\n" : "#!/bin/sh\nexec \"${0%/*}/hook\" \"$@\"\n",
                   executable_file);
        executable = fmt::format("${{PLUGIN_DIR}}/{}", script);
    }
    json::Array args;
    for (const auto& argument : arguments)
        args.emplace_back(argument);
    return handler("on_instance_setup",
                   json::to_text(json::Value{json::Object{{"executable", executable}, {"args", args}}}));
}

std::string StandInPlugin::copy_program() const {
    const auto program = fmt::format("hook{}", platform::host_system().executable_suffix);
    const auto copy = folder_ / to_path(program);
    // Windows replaces no program that runs, and one hook's program may run while another's is declared.
    std::error_code unknown;
    // For a missing copy the first size is the error value, the largest there is, which matches no
    // program, so the copy is made. Only sizes are compared, not contents.
    if (fs::file_size(copy, unknown) != fs::file_size(stand_in_plugin_program()))
        write_file(copy, read_file(stand_in_plugin_program()), executable_file);
    return "${PLUGIN_DIR}/" + program;
}

StandInPlugin& StandInPlugin::failing(std::string_view hook, std::string_view error) {
    // As a step, the text is expanded by the program: `$pid` or `${NAME}` in `error` is replaced
    // before it is written.
    return steps(hook, "action " + json::to_text(json::Value{json::Object{{"set_error", error}}}));
}

StandInPlugin& StandInPlugin::handler(std::string_view hook, std::string_view declaration) {
    manifest_.find("hooks")->set(hook, json::parse(declaration));
    return save();
}

StandInPlugin& StandInPlugin::handler_key(std::string_view hook, std::string_view key,
                                          std::string_view value) {
    // The hook has to be declared first, since its entry is used as found.
    manifest_.find("hooks")->find(hook)->set(key, json::parse(value));
    return save();
}

StandInPlugin& StandInPlugin::manifest_key(std::string_view key, std::string_view value) {
    manifest_.set(key, json::parse(value));
    return save();
}

StandInPlugin& StandInPlugin::file(std::string_view name, std::string_view contents) {
    write_file(folder_ / to_path(name), contents);
    return *this;
}

StandInPlugin& StandInPlugin::save() {
    return file(plugin::manifest_file_name, json::to_pretty_text(manifest_));
}

fs::path stand_in_plugin_program() {
    return to_path(ZORV_STAND_IN_HOOK);
}

} // namespace zorv::test
