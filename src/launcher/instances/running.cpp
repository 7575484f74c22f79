#include "launcher/instances/running.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/record.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "platform/input_pipe.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace zorv::launcher {

json::Form<RunningInstanceEntry> describe(json::Tag<RunningInstanceEntry>) {
    using Entry = RunningInstanceEntry;
    return json::record("RunningInstanceEntry",
                        json::required("pid", &Entry::pid),
                        json::required("instance_id", &Entry::instance_id),
                        json::required("parent_pid", &Entry::parent_pid),
                        json::defaulted("is_java", &Entry::is_java),
                        json::defaulted("stdin_file", &Entry::stdin_file),
                        json::defaulted("stdout_file", &Entry::stdout_file),
                        json::defaulted("account", &Entry::account).alias("user"),
                        json::defaulted("start_time", &Entry::start_time))
        .array_form_of_first(7);
}

namespace {

struct Registry {
    RunningInstances instances;
};

json::Form<Registry> describe(json::Tag<Registry>) {
    return json::record("RunningInstanceRegistry", json::required("instances", &Registry::instances));
}

fs::path file_path(const Paths& paths) {
    return paths.internal / "running_instances.json";
}

constexpr json::Reading reading{.context = "Failed to open registry file",
                                .open_context = "Failed to open file"};

RunningInstances read_registry(const Paths& paths) {
    return json::read_file_if_present<Registry>(file_path(paths), reading).value_or(Registry{}).instances;
}

void remove_input_pipe(const RunningInstanceEntry& game, const Paths& paths) {
    if (game.stdin_file)
        ignore_failure("an input pipe left behind is removed with the abandoned files",
                       [&] { platform::InputPipe::remove(safe_join(paths.stdio, *game.stdin_file)); });
}

// The files are removed beneath the folder opened once, so that it swapped for a link meanwhile leads no
// removal elsewhere.
RunningInstances without_dead(RunningInstances games, const Paths& paths) {
    std::optional<platform::OpenFolder> stdio;
    std::erase_if(games, [&](const RunningInstanceEntry& game) {
        if (game.is_alive())
            return false;
        remove_input_pipe(game, paths);
        for (const auto& name : {game.stdin_file, game.stdout_file})
            if (name)
                ignore_failure("an output file left behind is removed with the abandoned files", [&] {
                    const auto path = safe_join(paths.stdio, *name);
                    if (!stdio)
                        stdio = platform::OpenFolder::try_open(paths.stdio);
                    if (stdio)
                        remove_inside(*stdio, path);
                });
        return true;
    });
    return games;
}

/// Recent files stay: they may be those of a game that another launcher is about to register.
void remove_abandoned_stdio_files(const RunningInstances& games, const Paths& paths) {
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours{1};
    const auto stdio = throwing_error([&] { return platform::OpenFolder::try_open(paths.stdio); });
    if (!stdio)
        return;
    const auto names = throwing_error([&] { return stdio->names(); });
    // Read once for the times of all.
    const auto folder = throwing_error([&] { return stdio->real_path(); });
    for (const auto& file : names) {
        // An input pipe is named after its file.
        const auto uses_it = [name = to_utf8(file)](const RunningInstanceEntry& game) {
            return name == game.stdout_file || (game.stdin_file && name.starts_with(*game.stdin_file));
        };
        ignore_failure("an abandoned file is tried again at the next registration", [&] {
            if (std::ranges::none_of(games, uses_it) && fs::last_write_time(folder / file) < long_ago)
                stdio->remove_tree(file);
        });
    }
}

/// The file is not flushed: no game outlasts a power cut. `open_context`, where given, stands above a failure
/// before the write: to read the registry or to clear the ended games from it.
void edit_registry(const Paths& paths, LauncherOutput& output, std::string_view open_context,
                   const std::function<RunningInstances(RunningInstances)>& change) {
    bool is_changed = false;
    try {
        json::update_file<Registry>(file_path(paths),
                                    {.layout = json::Layout::Pretty,
                                     .options = {},
                                     .reading = reading,
                                     .write_context = "Failed to write to registry file"},
                                    json::IfDamaged::start_anew(warnings_to(output)),
                                    [&](Registry& registry) {
                                        registry.instances = change(std::move(registry.instances));
                                        is_changed = true;
                                    });
    } catch (const std::exception&) {
        if (is_changed || open_context.empty())
            throw;
        throw Error::current().under(std::string{open_context});
    }
}

} // namespace

bool RunningInstanceEntry::matches(std::string_view instance,
                                   const std::optional<std::string>& wanted_account) const {
    return instance_id == instance && (!wanted_account || account == wanted_account);
}

bool RunningInstanceEntry::is_alive() const {
    const auto process = platform::find_process(pid);
    if (!process || (start_time && process->start_time && start_time != process->start_time))
        return false;
    return !is_java || contains(process->name, "java") || contains(process->command_line, "java");
}

RunningInstances read_running_instances(const Paths& paths) {
    return without_dead(read_registry(paths), paths);
}

RunningInstances open_running_instances(const Paths& paths, LauncherOutput& output) {
    RunningInstances games;
    if (const auto failure = attempt([&] { games = read_running_instances(paths); }))
        output.display_important(MessageContents::failure(TextKind::Warning, *failure));
    return games;
}

RunningInstances refresh_running_instances(RunningInstances last, const Paths& paths) {
    ignore_failure("the last list read stands until the registry can be read again",
                   [&] { last = read_registry(paths); });
    return without_dead(std::move(last), paths);
}

void register_running_instance(const RunningInstanceEntry& game, const Paths& paths, LauncherOutput& output) {
    edit_registry(paths, output, "Failed to open registry of running instances", [&](RunningInstances games) {
        games = without_dead(std::move(games), paths);
        games.push_back(game);
        ignore_failure("abandoned files are tried again at the next registration",
                       [&] { remove_abandoned_stdio_files(games, paths); });
        return games;
    });
}

void unregister_running_instance(const RunningInstanceEntry& game, const Paths& paths,
                                 LauncherOutput& output) {
    remove_input_pipe(game, paths);
    edit_registry(paths, output, {}, [&](RunningInstances games) {
        std::erase_if(games, [&](const RunningInstanceEntry& other) {
            return other.pid == game.pid && other.matches(game.instance_id, game.account);
        });
        return without_dead(std::move(games), paths);
    });
}

void kill_running_instance(const RunningInstanceEntry& game, const Paths& paths, LauncherOutput& output) {
    if (game.is_alive())
        with_context(fmt::format("Failed to end process {}", game.pid),
                     [&] { platform::kill_process(game.pid); });
    // The game is over either way, and whoever reads the file next passes over its entry.
    ignore_failure("the game is over either way, and whoever reads the registry next passes over its entry",
                   [&] { unregister_running_instance(game, paths, output); });
}

void write_instance_input(const RunningInstanceEntry& game, std::string_view text, const Paths& paths,
                          const std::stop_token& stop) {
    if (!game.stdin_file)
        return;
    const auto path = safe_join(paths.stdio, *game.stdin_file);
    const auto write_to = [](const auto& open, const auto&... arguments) {
        auto input = with_context("Failed to open input pipe", open);
        with_context("Failed to write to instance input", [&] { input.write(arguments...); });
    };
    if (game.is_java)
        write_to([&] { return platform::InputPipe::connect(path); }, text, stop);
    else
        write_to([&] { return platform::File{path, platform::OpenMode::Append}; }, text);
}

} // namespace zorv::launcher
