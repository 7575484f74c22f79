/*
 * Runs a hook as a child process behind the `HookRun` interface. The program starts at the first
 * `start`, `poll` or `result`; `poll` serves it piece by piece, and `result` serves it to its end,
 * checks its exit and hands over the answer. `terminate` asks a running program to end and kills
 * it if it cannot be asked.
 */
#include "plugin/executable/process_hook_run.h"

#include "base/error.h"
#include "plugin/diagnostics.h"
#include "plugin/executable/command.h"
#include "plugin/executable/hook_process.h"
#include "plugin/plugin.h"

namespace zorv::plugin {
namespace {

constexpr std::string_view poll_failed = "Failed to poll executable hook";

class ExecutableRun final : public HookRun {
public:
    ExecutableRun(platform::Command command, HookCall call)
        : command_{std::move(command)}, call_{std::move(call)} {}

    void start(const Job& job) override {
        // `poll` and `await_result` both come through here, so a program that is already running
        // must not be started twice. If spawning throws, `process_` stays empty and the timer does
        // not start.
        if (process_)
            return;
        throw_if_cancelled(job.stop);
        process_.emplace(command_, call_, HookProcess::Role::Hook);
        timer_.start();
    }

    bool poll(const Job& job) override {
        const bool finished = with_plugin_context(call_.plugin->id, poll_failed, [&] {
            start(job);
            return process_->poll(job);
        });
        if (finished)
            timer_.report(call_, job.output);
        return finished;
    }

    // To be called once: the process is let go either way, and with `process_` empty another call
    // would start the program anew.
    std::any result(const Job& job) override {
        try {
            auto result = await_result(job);
            process_.reset();
            return result;
        } catch (const std::exception&) {
            // Hooks have no time limit, so cancelling is the only way to be rid of one that hangs.
            if (process_ && job.stop.stop_requested())
                process_->child().kill();
            process_.reset();
            throw;
        }
    }

    void terminate(const Job& job) override {
        if (!process_)
            return;
        try {
            auto& input = *process_->input();
            // Waits only for the pipe to take the request, not for the program to act on it.
            input.await_delivery(input.post(action::Terminate{}), job.stop);
        } catch (const std::exception&) {
            log_dropped_failure("a hook that cannot be asked to end is ended", Error::current());
            process_->child().kill();
        }
    }

private:
    std::any await_result(const Job& job) {
        with_plugin_context(call_.plugin->id, poll_failed, [&] {
            start(job);
            process_->serve(job);
        });
        timer_.report(call_, job.output);
        // The exit code is checked before the result, so a program that sets a result and then
        // exits with 3 still fails.
        process_->await_success(job.stop);
        return process_->take_result();
    }

    platform::Command command_;
    // Declared before `process_`, which keeps a reference to it and so must be destroyed first.
    HookCall call_;
    HookTimer timer_;
    std::optional<HookProcess> process_;
};

} // namespace

std::unique_ptr<HookRun> prepare_process_hook_run(const ExecuteHandler& handler, HookCall call,
                                                  LauncherOutput& output) {
    // A statement of its own, since `call` is read here and moved from in the next. Environment
    // and state are thus fixed when the run is prepared, not when it starts.
    auto command = prepare_command(handler, call, output);
    return std::make_unique<ExecutableRun>(std::move(command), std::move(call));
}

} // namespace zorv::plugin
