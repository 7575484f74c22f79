/*
 * Keeps a plugin's worker program running beside the hooks. The constructor starts the program and
 * a thread that carries out its actions in `serve`; the destructor asks it to finish, waits
 * briefly and then kills it. Both threads use `process_`, and `finishing_` tells the serving one
 * whether a failure still matters to the user.
 */
#include "plugin/executable/worker.h"

#include "base/error.h"
#include "plugin/executable/command.h"
#include "plugin/executable/worker_exchange.h"
#include "plugin/plugin.h"

namespace zorv::plugin {

/// Long enough to save a little state, short enough not to be felt when the launcher closes.
constexpr std::chrono::milliseconds time_to_finish{500};

// `server_` is declared last, so its thread starts when the other members are ready, and on
// destruction it is stopped and joined before they go.
Worker::Worker(const ExecuteHandler& handler, HookCall call, const Job& job)
    : call_{std::move(call)},
      output_{job.output.boxed_clone()},
      questions_{job.questions.clone_questions()},
      process_{prepare_command(handler, call_, job.output), call_, HookProcess::Role::Worker},
      server_{[this](const std::stop_token& stop) { serve(stop); }} {}

Worker::~Worker() {
    ask_to_finish();
    auto& child = process_.child();
    if (!child.wait_for(time_to_finish)) {
        child.kill();
        // Windows keeps the plugin's files locked until the process is quite gone.
        child.wait();
    }
}

void Worker::ask_to_finish() {
    // Set before the request is posted: the program may end at once, and `serve` must already know
    // that this was wanted.
    finishing_ = true;
    process_.input()->post(action::Terminate{});
    process_.input()->close();
}

void Worker::serve(const std::stop_token& stop) {
    auto& exchange = *call_.plugin->worker;
    try {
        process_.serve({*output_, *questions_, stop});
        // Done as soon as the output ends, without waiting for the exit, because no more answers
        // can come and hooks may be waiting for one.
        exchange.disconnect();
        process_.await_success(stop);
    } catch (const std::exception&) {
        exchange.disconnect();
        process_.child().kill();
        const auto error =
            Error::current().under(fmt::format("Worker of plugin '{}' failed", call_.plugin->id));
        if (finishing_)
            log_dropped_failure("a worker that was asked to finish is ended whatever it does", error);
        else
            output_->display_important(MessageContents::failure(TextKind::Error, error));
    }
}

} // namespace zorv::plugin
