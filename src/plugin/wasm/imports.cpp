/*
 * Gives plugins their host functions. `call_import` finds the function in a table by name and
 * passes on the guest's JSON arguments; `untyped` and `invoke` read these into the types of the
 * C++ signature, run the function with the call's `WasmHostState` and turn the result into an
 * `ImportResult`. A new function therefore needs only an ordinary signature that starts with
 * `State`, and a row in the table. Failures leave as exceptions: `call_import` gives them one type
 * and keeps the last in the state, where the code that runs the hook looks for it.
 */
#include "plugin/wasm/imports.h"

#include "base/error.h"
#include "base/files.h"
#include "base/parallel.h"
#include "common/executable_registry.h"
#include "common/io_settings.h"
#include "config/ids.h"
#include "net/download.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "plugin/hook_context.h"
#include "plugin/plugin.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <limits>

namespace zorv::plugin {
namespace {

using State = const WasmHostState&;
using Text = std::string;
using Texts = std::vector<std::string>;

// The plugin and its surroundings

std::optional<Text> get_custom_config(State state) {
    return state.call.plugin->custom_config;
}

Text get_persistent_state(State state) {
    return json::to_text(state.call.plugin->state->get());
}

// Parsing comes before `set`, so a text that is not JSON never reaches the stored state.
void set_persistent_state(State state, Text text) {
    ignore_failure("a plugin's state that is not JSON is not kept",
                   [&] { state.call.plugin->state->set(json::parse(text).normalized()); });
}

// One body for several folders: the table picks the member of `PluginPaths` by a template
// argument.
template <fs::path PluginPaths::*Folder>
Text get_launcher_dir(State state) {
    return path_text(state.call.paths.*Folder);
}

Text get_plugin_dir(State state) {
    return path_text(state.call.plugin->directory.value());
}

Text get_current_dir(State) {
    std::error_code ignored;
    // With an error code this overload does not throw. If the folder cannot be read it yields an
    // empty path, and that is what gets converted.
    return path_text(fs::current_path(ignored));
}

Text get_home_dir(State) {
    Text home = "/home/none";
    // The placeholder is set first and overwritten only if the lookup succeeds, so a throw leaves
    // it in place.
    ignore_failure("without a home folder the plugin is given a placeholder",
                   [&] { home = path_text(platform::home_folder()); });
    return home;
}

Text get_os_string(State) {
    return Text{platform::host_system().name};
}

Text get_arch_string(State) {
    return Text{platform::architecture};
}

std::uint32_t get_pointer_width(State) {
    // The width in bits: an unsigned type has no sign bit, so `digits` is 64 on a 64-bit build and
    // 32 on a 32-bit one.
    return std::numeric_limits<std::uintptr_t>::digits;
}

// Links and commands

void update_hardlink(State, const Text& link, const Text& target) {
    // Whatever already has the link's name is left alone, even if it is a link to another target.
    if (!path_exists(to_path(link)))
        platform::create_hard_link(to_path(target), to_path(link));
}

void update_configured_link(State, const Text& link, const Text& target) {
    update_link(to_path(target), to_path(link));
}

platform::Child spawn(const platform::Command& command, const platform::SpawnOptions& options) {
    try {
        return platform::Child::spawn(command, options);
    } catch (const std::system_error& error) {
        // Gives a missing program a message of its own. Other system errors go on to
        // `call_import`, which adds their number.
        if (error.code() == std::errc::no_such_file_or_directory)
            fail("program not found");
        throw;
    }
}

// Returns the exit code and the process id. Without `wait` the code is 0 as soon as the process
// has started, and says nothing of how it ends.
std::pair<int, platform::ProcessId> run_command(State state, Text program, Texts arguments,
                                                const std::optional<Text>& folder,
                                                const std::optional<Text>& stdout_file, bool no_window,
                                                bool silent, bool wait) {
    using namespace platform;
    const auto stream = silent ? Stream::Null : Stream::Inherit;
    SpawnOptions options{.input = stream,
                         .output = stream,
                         .error = stream,
                         .no_window = no_window,
                         .lifetime = wait ? Lifetime::EndsWithUs : Lifetime::Detached};
    // Declared outside the `if` because `options.output` points into it: the file must stay open
    // until the spawn is done.
    std::optional<File> output;
    if (stdout_file)
        options.output = &output.emplace(to_path(*stdout_file), OpenMode::Truncate);

    auto child = spawn({.program = std::move(program),
                        .arguments = std::move(arguments),
                        .directory = to_path(folder.value_or(""))},
                       options);
    // Braced values are evaluated left to right, so the wait is over before the id is read.
    return {wait ? child.wait(state.job.stop) : 0, child.id()};
}

// Instances and templates

template <auto Configs>
std::optional<std::vector<std::pair<Text, Text>>> get_configs(State state) {
    // A hook without a context gets no value here, whereas `get_instance_dir` and `create_config`
    // fail.
    if (!state.call.context)
        return std::nullopt;
    std::vector<std::pair<Text, Text>> entries;
    for (const auto& [id, settings] : std::invoke(Configs, *state.call.context))
        entries.emplace_back(id, json::to_text(settings));
    return entries;
}

// Keeps two cases apart: an unknown id is an error, while a known instance for which no game
// folder is found gives no value.
std::optional<Text> get_instance_dir(State state, const Text& id) {
    if (!state.call.context)
        fail("Missing context");
    const auto& instances = state.call.context->instances();
    const auto instance = instances.find(id);
    if (instance == instances.end())
        // The plugin, which gets the outermost message alone, knows the id that it asked for.
        throw Error{"Instance does not exist"};
    const auto folder = config::game_dir_of(instance->second, state.call.paths.data, id);
    return folder ? std::optional{path_text(*folder)} : std::nullopt;
}

template <class Settings, auto Create>
void create_config(State state, Text id, Text text) {
    if (!state.call.context)
        fail("Context missing");
    // Read before the id is checked, so if both are bad the plugin hears of the settings. Nothing
    // is created until both have passed.
    const auto settings =
        with_context("Failed to deserialize config", [&] { return json::read_text<Settings>(text); });
    // Saved as it is, it would be refused by every later load.
    with_context(fmt::format("Invalid ID '{}'", id), [&] {
        // The settings type alone decides which id rules apply, so the two table rows need no
        // flag.
        if constexpr (std::same_as<Settings, config::TemplateConfig>)
            config::check_template_id(id);
        else
            config::check_instance_id(id);
    });
    std::invoke(Create, *state.call.context, id, settings, state.job.stop);
}

void launch_instance(State state, Text id, std::optional<Text> account) {
    const auto launcher = ExecutableRegistry::open(state.call.paths.data / "internal").pick_launcher();
    if (!launcher)
        fail("No executable available");
    auto arguments = launcher->launch_arguments();
    // The order matters: the launcher's own arguments, then the id, then the account. For id `a`
    // and account `b` the command line ends in `a --account b`.
    arguments.push_back(std::move(id));
    if (account)
        arguments.insert(arguments.end(), {"--account", *account});
    with_context("Failed to launch instance", [&] {
        platform::Child::spawn({.program = launcher->path, .arguments = std::move(arguments)},
                               {.no_window = false, .lifetime = platform::Lifetime::Detached});
    });
}

// Downloads

WasmBytes download_bytes(State state, const Text& url) {
    // The braces wrap the data in `WasmBytes`, which `invoke` passes on without making JSON of it.
    return {net::download_bytes(url, state.client, state.job.stop)};
}

Text download_text(State state, const Text& url) {
    return net::download_text(url, state.client, state.job.stop);
}

void download_file(State state, const Text& url, const Text& path) {
    // Refuses a missing folder before anything is requested, and does not create it. A bare file
    // name has an empty parent path and passes.
    if (const auto folder = to_path(path).parent_path(); !folder.empty() && !path_exists(folder))
        fail("Failed to write downloaded contents to path {}", path);
    net::download_file(url, to_path(path), state.client, state.job.stop);
}

// Pairs URLs and paths by position and ignores what the longer list has over: three URLs with two
// paths make two downloads.
void download_files(State state, Texts urls, Texts paths, bool skip_existing) {
    std::vector<std::size_t> wanted;
    for (std::size_t index = 0; index < std::min(urls.size(), paths.size()); ++index)
        if (!skip_existing || !path_exists(to_path(paths[index])))
            wanted.push_back(index);

    // Kept from the batch, which would stop the other downloads.
    std::vector<std::optional<Error>> failures(wanted.size());
    std::optional<Error> first_failure;
    const auto download = [&](std::size_t item, const std::stop_token&) {
        // `item` counts within `wanted`, not within the plugin's lists. If the second of three
        // paths exists and is skipped, `wanted` is {0, 2} and item 1 fetches `urls[2]`. Each item
        // writes only its own slot in `failures`, so the downloads need no lock for it.
        failures[item] = attempt([&] { download_file(state, urls[wanted[item]], paths[wanted[item]]); });
    };
    const auto note_failure = [&](std::size_t item) {
        if (!first_failure)
            first_failure = failures[item];
    };
    // The failure is thrown only after the batch has returned, so one bad URL does not cost the
    // plugin its other files. Only the first one noted is reported.
    parallel_for({wanted.size(), get_transfer_limit(), download, note_failure}, state.job.stop);
    if (first_failure)
        throw *first_failure;
}

// Output

/// By a plugin's number for them, which runs the other way round from ours.
constexpr std::array levels{MessageLevel::Important, MessageLevel::Debug, MessageLevel::Trace};

// Level 0 is Important, 1 is Debug and 2 is Trace. A higher number has no entry in `levels`, and
// its text is dropped without an error.
void display_text(State state, Text text, std::uint8_t level) {
    if (level < levels.size())
        state.job.output.display_text(std::move(text), levels[level]);
}

// The level is checked first, so a message with an unknown level is not even parsed.
void display_message(State state, Text text, std::uint8_t level) {
    if (level < levels.size())
        ignore_failure("a plugin's message that cannot be read is not shown", [&] {
            state.job.output.display_message({json::read_text<MessageContents>(text), levels[level]});
        });
}

// Gives a member function of the output the shape of a free function that takes `State`, which
// `untyped` needs.
template <void (LauncherOutput::*Mark)()>
void mark_output(State state) {
    (state.job.output.*Mark)();
}

// The table

template <class Result, class... Parameters>
ImportResult invoke(Result (*function)(State, Parameters...), State state, const json::Array& arguments) {
    // The tuple holds plain values: a `const Text&` parameter is read as an owned `Text`. The
    // lambda's copies live until the function returns, so such references stay valid, and by-value
    // parameters are moved into.
    const auto run = [&] {
        return std::apply([&](auto... values) { return function(state, std::move(values)...); },
                          json::read<std::tuple<std::remove_cvref_t<Parameters>...>>(arguments));
    };
    // Three kinds of result: nothing gives a default `ImportResult`, bytes stay raw so that they
    // can travel beside the JSON, and other values are written as JSON.
    if constexpr (std::is_void_v<Result>) {
        run();
        return {};
    } else if constexpr (std::same_as<Result, WasmBytes>) {
        return run();
    } else {
        return json::write(run());
    }
}

/// `Function` with its arguments and result converted as its signature says.
template <auto Function>
ImportResult untyped(State state, const json::Array& arguments) {
    return invoke(Function, state, arguments);
}

// Because `untyped` takes the function as a template argument, functions of different signatures
// share this one pointer type.
struct Import {
    std::string_view name;
    ImportResult (*run)(State, const json::Array&);
};

// The names are what the guest asks for, and are matched exactly. Renaming a C++ function is
// harmless, but changing a string here makes `call_import` reject the plugins that use it.
constexpr Import imports[]{
    {"get-custom-config", untyped<get_custom_config>},
    {"get-persistent-state", untyped<get_persistent_state>},
    {"set-persistent-state", untyped<set_persistent_state>},
    {"get-data-dir", untyped<get_launcher_dir<&PluginPaths::data>>},
    {"get-config-dir", untyped<get_launcher_dir<&PluginPaths::config>>},
    {"get-plugin-dir", untyped<get_plugin_dir>},
    {"get-current-dir", untyped<get_current_dir>},
    {"get-home-dir", untyped<get_home_dir>},
    {"get-os-string", untyped<get_os_string>},
    {"get-arch-string", untyped<get_arch_string>},
    {"get-pointer-width", untyped<get_pointer_width>},
    {"update-hardlink", untyped<update_hardlink>},
    {"update-link", untyped<update_configured_link>},
    {"run-command", untyped<run_command>},
    {"get-instances", untyped<get_configs<&HookContext::instances>>},
    {"get-templates", untyped<get_configs<&HookContext::templates>>},
    {"get-instance-dir", untyped<get_instance_dir>},
    {"create-instance", untyped<create_config<config::InstanceConfig, &HookContext::create_instance>>},
    {"create-template", untyped<create_config<config::TemplateConfig, &HookContext::create_template>>},
    {"launch-instance", untyped<launch_instance>},
    {"download-bytes", untyped<download_bytes>},
    {"download-text", untyped<download_text>},
    {"download-file", untyped<download_file>},
    {"download-files", untyped<download_files>},
    {"output-display-text", untyped<display_text>},
    {"output-display-message", untyped<display_message>},
    {"output-start-process", untyped<mark_output<&LauncherOutput::start_process>>},
    {"output-end-process", untyped<mark_output<&LauncherOutput::end_process>>},
    {"output-start-section", untyped<mark_output<&LauncherOutput::start_section>>},
    {"output-end-section", untyped<mark_output<&LauncherOutput::end_section>>},
};

} // namespace

ImportResult call_import(const WasmHostState& state, std::string_view name, const json::Array& arguments) {
    // Only the failure of the last call is the one that a guest that gives up gives up on.
    state.last_failure.reset();
    const auto* found = std::ranges::find(imports, name, &Import::name);
    // Thrown outside the `try`, so an unknown name is not recorded in `last_failure`, which is
    // empty by now.
    if (found == std::end(imports))
        fail("The launcher has no function '{}'", name);
    // What the inner handler throws is caught by the outer one, so a system error is first
    // reworded and then recorded like other failures. On Linux a missing file becomes "No such
    // file or directory (os error 2)".
    try {
        try {
            return found->run(state, arguments);
        } catch (const std::system_error& error) {
            // A stop can surface as a system error from the interrupted work. Checking for it
            // first reports a cancellation instead of a misleading error number.
            throw_if_cancelled(state.job.stop);
            fail("{} (os error {})", error.code().message(), error.code().value());
        }
    } catch (const std::exception&) {
        auto failure = Error::current();
        // A cancellation is not recorded, so that `run_wasm_hook` does not put it beneath the
        // plugin's own message.
        if (!failure.is_cancellation())
            state.last_failure = failure;
        throw failure;
    }
}

} // namespace zorv::plugin
