#pragma once

#include "base/error.h"
#include "platform/mutex.h"
#include "platform/pipe.h"
#include "plugin/executable/protocol.h"

#include <condition_variable>
#include <deque>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace zorv::plugin {

/// The standard input of a plugin's program, for any thread to write to.
///
/// A thread of its own, started by the first action, does the writing. Were the reader of the program's
/// output to wait on a full pipe, and the program on its own, neither would ever go on.
class ChildInput {
public:
    explicit ChildInput(platform::Pipe pipe) : pipe_{std::move(pipe)} {}

    /// A posted action's number, counted from 1; nothing if the input had already ended.
    using Receipt = std::optional<std::size_t>;

    /// Neither waits nor fails: a program that no longer reads has no use for the action.
    Receipt post(const InputAction& action);
    /// Waits until the program's pipe has taken the action, and fails if it will not.
    void await_delivery(Receipt receipt, const std::stop_token& stop);
    /// Fails if an action that the program was to act on could not be written, once every action posted so
    /// far has been written or has failed. A `Terminate` that the program did not wait for is no failure.
    void confirm_delivery(const std::stop_token& stop);
    /// Fails if such an action has failed by now.
    void throw_if_failed();
    /// Ends the input after what has been posted.
    void close();

private:
    void write_lines(const std::stop_token& stop);

    platform::Pipe pipe_;
    Mutex mutex_;
    std::condition_variable_any changed_;
    struct Line {
        std::string text;
        /// Only asks the program to end.
        bool is_farewell = false;
    };
    std::deque<Line> lines_ ZORV_GUARDED_BY(mutex_);
    std::size_t posted_ ZORV_GUARDED_BY(mutex_) = 0;
    std::size_t written_ ZORV_GUARDED_BY(mutex_) = 0;
    bool closing_ ZORV_GUARDED_BY(mutex_) = false;
    std::optional<Error> failure_ ZORV_GUARDED_BY(mutex_);
    bool farewell_failed_ ZORV_GUARDED_BY(mutex_) = false;
    std::jthread writer_;
};

} // namespace zorv::plugin
