#include "launcher/instances/instance_handle.h"

#include "base/error.h"
#include "base/parallel.h"
#include "base/text.h"
#include "platform/console.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <array>

namespace zorv::launcher {
namespace {

/// Neither a growing file nor a new folder can be waited for on every system, so they are looked at this
/// often.
constexpr std::chrono::milliseconds cycle{25};

/// `read` is how much of the file has been read so far.
void echo_new_output(InstanceHandle& handle, std::uint64_t& read) {
    if (!handle.game_output)
        return;
    auto& file = *handle.game_output;
    if (file.size() < read) {
        // Cut short: what it holds now is another text.
        file.seek(0);
        read = 0;
        if (handle.output_sink)
            handle.output_sink({}, true);
    }
    std::array<char, 16 * 1024> buffer;
    for (auto size = buffer.size(); size == buffer.size();) {
        size = file.read(buffer);
        if (size == 0)
            break;
        read += size;
        const std::string_view piece{buffer.data(), size};
        if (handle.output_sink)
            handle.output_sink(piece, false);
        platform::write_standard_output(piece);
    }
}

void update_world_files(InstanceHandle& handle, const plugin::PluginManager& plugins, const Job& job) {
    if (!handle.world_files || !handle.world_files->has_new_worlds())
        return;
    job.output.show(TextKind::Simple, "Updating shared world files", MessageLevel::Debug);
    handle.world_files->share(job.output);
    plugins.call(plugin::hooks::update_world_files, handle.argument, job).all_results(job);
}

/// Waits for one cycle at most.
std::optional<int> await_exit(InstanceHandle& handle, const std::stop_token& stop) {
    throw_if_cancelled(stop);
    if (handle.child)
        return handle.child->wait_for(cycle, stop);
    if (!handle.entry.is_alive())
        return 0;
    pause_for(cycle, stop);
    return std::nullopt;
}

/// The last lines of what a game wrote, where the reason it stopped tends to be: a stack trace keeps its
/// first frames, so that the exception above them stays in view. Empty where the file cannot be read.
std::string last_output_lines(std::optional<platform::File>& file) {
    constexpr std::uint64_t most = 16 * 1024;
    constexpr std::size_t lines_kept = 10;
    constexpr std::size_t frames_kept = 2;
    std::string text;
    ignore_failure("the game's last lines are shown only where they can be read", [&] {
        if (!file)
            return;
        const auto size = file->size();
        file->seek(size > most ? size - most : 0);
        text.resize(std::min(size, most));
        std::size_t filled = 0;
        while (const auto count = file->read(std::span{text}.subspan(filled)))
            filled += count;
        text.resize(filled);
        if (size > most)
            text.erase(0, text.find('\n') + 1);
    });

    std::vector<std::string> lines;
    std::size_t frames = 0;
    const auto end_frames = [&] {
        if (frames > frames_kept)
            lines.push_back(fmt::format("\t... {} more", frames - frames_kept));
        frames = 0;
    };
    const auto valid = to_valid_utf8(text);
    for (const auto line : split_lines(trim_end(valid))) {
        const auto content = trim_end(line);
        if (!trim(content).starts_with("at ")) {
            end_frames();
            lines.emplace_back(content);
        } else if (++frames <= frames_kept) {
            lines.emplace_back(content);
        }
    }
    end_frames();
    const auto first = lines.size() > lines_kept ? lines.end() - lines_kept : lines.begin();
    return join(std::vector<std::string>{first, lines.end()}, "\n");
}

/// Nothing that goes wrong beside the game is a reason to leave it.
int follow_game(InstanceHandle& handle, const plugin::PluginManager& plugins, const Job& job) {
    std::optional<int> exit_code;
    std::uint64_t output_read = 0;
    while (!exit_code) {
        // Each is tried again at the next turn, while the game runs on.
        for (auto& companion : handle.companions)
            ignore_failure("a companion is polled again at the next turn, while the game runs on",
                           [&] { companion.poll(job); });
        ignore_failure("world files are shared again at the next turn, while the game runs on",
                       [&] { update_world_files(handle, plugins, job); });
        exit_code = await_exit(handle, job.stop);
        ignore_failure("the game's output is echoed again at the next turn, while the game runs on",
                       [&] { echo_new_output(handle, output_read); });
    }
    return *exit_code;
}

} // namespace

GameEnd run_instance_until_exit(InstanceHandle handle, const plugin::PluginManager& plugins,
                                const Paths& paths, const Job& job) {
    GameEnd end{.exit_code = follow_game(handle, plugins, job)};
    handle.companions.terminate_all(job);

    const ProcessScope process{job.output};
    job.output.show(TextKind::StartProcess, msg::StoppingInstance);
    ignore_failure("the game has ended either way, and whoever reads the registry next passes over its entry",
                   [&] { unregister_running_instance(handle.entry, paths, job.output); });
    with_context("Failed to call on stop hook", [&] {
        plugins.call(plugin::hooks::on_instance_stop, handle.argument, job).all_results(job);
    });
    // The code is the truth of how the game ended: a JVM that refused to start ends as surely as a game that
    // was quit.
    if (end.exit_code == 0) {
        job.output.show(TextKind::Success, msg::InstanceStopped, ph::code = end.exit_code);
    } else {
        job.output.show(TextKind::Error, msg::InstanceStopped, ph::code = end.exit_code);
        end.last_lines = last_output_lines(handle.game_output);
        if (!end.last_lines.empty())
            job.output.show(TextKind::Simple, fmt::format("The game's last lines:\n{}", end.last_lines));
    }
    return end;
}

} // namespace zorv::launcher
