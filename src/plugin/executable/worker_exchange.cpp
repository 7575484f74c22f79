/*
 * Routes commands from hooks to a plugin's worker, and its answers back. `connect` and
 * `disconnect` follow the worker's life, `join` registers each hook, `ask` notes who asked before
 * passing a command on, and `answer` finds the recipient. One mutex guards all state, and hooks
 * are held weakly, so one that has ended drops out by itself.
 */
#include "plugin/executable/worker_exchange.h"

#include "base/error.h"
#include "platform/mutex.h"
#include "plugin/executable/child_input.h"

namespace zorv::plugin {

void WorkerExchange::drop_commands() {
    const MutexLock lock{mutex_};
    status_ = Status::Dropping;
}

void WorkerExchange::connect(std::shared_ptr<ChildInput> worker) {
    const MutexLock lock{mutex_};
    status_ = Status::Running;
    worker_ = std::move(worker);
}

void WorkerExchange::disconnect() {
    const MutexLock lock{mutex_};
    status_ = Status::Ended;
    worker_.reset();
    // Emptied as it is read, so no question outlives its worker. Unclaimed answers stay for the
    // next hook that joins.
    for (const auto& question : std::exchange(unanswered_, {}))
        if (const auto asker = question.asker.lock())
            asker->close();
}

void WorkerExchange::join(const std::shared_ptr<ChildInput>& hook) {
    const MutexLock lock{mutex_};
    // Entries of ended hooks are swept out here, which keeps the list from growing. Adding at the
    // back makes the last live entry the latest hook.
    std::erase_if(hooks_, [](const auto& other) { return other.expired(); });
    hooks_.push_back(hook);
    for (const auto& result : std::exchange(unclaimed_, {}))
        hook->post(result);
}

void WorkerExchange::ask(const WorkerCommand& command, const std::shared_ptr<ChildInput>& asker,
                         const std::stop_token& stop) {
    MutexLock lock{mutex_};
    if (status_ == Status::NoWorker)
        fail("Command was called on plugin worker, but the worker was not started");
    if (status_ == Status::Dropping)
        return;

    constexpr std::string_view context = "Failed to send command to worker";
    if (status_ == Status::Ended)
        throw Error{"The worker is not running"}.under(std::string{context});
    // A hook that has ended needs no answer, so its questions go.
    std::erase_if(unanswered_, [](const Question& question) { return question.asker.expired(); });
    unanswered_.push_back({command.command, asker});
    // A copy, as `disconnect` may reset `worker_` once the lock is released.
    const auto worker = worker_;
    // Posted under the lock, so that the worker sees the commands in the order of `unanswered_`.
    const auto receipt = with_context(context, [&] { return worker->post(command); });
    // Waiting under the lock would block `answer` and `disconnect` on the thread that reads the
    // worker's output. The worker might then stall on a full output pipe and never take this
    // command.
    lock.unlock();
    with_context(context, [&] { worker->await_delivery(receipt, stop); });
}

void WorkerExchange::answer(CommandResult result) {
    const MutexLock lock{mutex_};
    if (const auto recipient = take_recipient(result.command))
        recipient->post(std::move(result));
    else
        unclaimed_.push_back(std::move(result));
}

std::shared_ptr<ChildInput> WorkerExchange::take_recipient(const std::string& command) {
    // With `save` from A, `load` from B and `save` from C waiting, an answer to `save` goes to A
    // and the next one to C. If A has ended, C gets the first.
    for (auto question = unanswered_.begin(); question != unanswered_.end(); ++question) {
        if (auto asker = question->asker.lock(); asker && question->command == command) {
            unanswered_.erase(question);
            return asker;
        }
    }
    // Ended hooks are removed from the back until a live one turns up, which stays in the list. If
    // none is left, `answer` keeps the result for the next to join.
    for (; !hooks_.empty(); hooks_.pop_back())
        if (auto hook = hooks_.back().lock())
            return hook;
    return nullptr;
}

} // namespace zorv::plugin
