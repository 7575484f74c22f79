#pragma once

#include "platform/mutex.h"
#include "plugin/executable/protocol.h"

#include <deque>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace zorv::plugin {

class ChildInput;

/// Carries the commands of one plugin's hooks to its worker, and the answers back.
///
/// Commands are not numbered, so an answer goes to the hook that has waited longest for one of its name. If
/// none waits, it goes to the latest hook that is running, or else to the next.
class WorkerExchange {
public:
    /// The plugin has a worker, but one that is no program and cannot be told anything.
    void drop_commands();
    void connect(std::shared_ptr<ChildInput> worker);
    /// The worker has ended. Hooks that wait for it see their input end, and need not wait for ever.
    void disconnect();

    /// A hook's program has started.
    void join(const std::shared_ptr<ChildInput>& hook);
    void ask(const WorkerCommand& command, const std::shared_ptr<ChildInput>& asker,
             const std::stop_token& stop);
    void answer(CommandResult result);

private:
    enum class Status { NoWorker, Dropping, Running, Ended };

    struct Question {
        std::string command;
        std::weak_ptr<ChildInput> asker;
    };

    std::shared_ptr<ChildInput> take_recipient(const std::string& command) ZORV_REQUIRES(mutex_);

    Mutex mutex_;
    Status status_ ZORV_GUARDED_BY(mutex_) = Status::NoWorker;
    std::shared_ptr<ChildInput> worker_ ZORV_GUARDED_BY(mutex_);
    std::vector<std::weak_ptr<ChildInput>> hooks_ ZORV_GUARDED_BY(mutex_);
    std::deque<Question> unanswered_ ZORV_GUARDED_BY(mutex_);
    std::vector<CommandResult> unclaimed_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::plugin
