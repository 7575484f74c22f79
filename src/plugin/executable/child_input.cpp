/*
 * Sends input actions to a child process through a pipe, using a queue and one writer thread that
 * starts with the first post. Posting numbers each line, and the writer counts the lines it has
 * written in the same order, so a receipt is delivered once the count reaches it. One mutex guards
 * the queue, counters and flags, and one condition announces their changes. A failed write ends
 * the writer for good, and later posts are refused.
 */
#include "plugin/executable/child_input.h"
#include "platform/mutex.h"

namespace zorv::plugin {

ChildInput::Receipt ChildInput::post(const InputAction& action) {
    // The text is built before locking, so encoding a large action doesn't hold up the writer.
    Line line{input_line(action), std::holds_alternative<action::Terminate>(action)};
    const MutexLock lock{mutex_};
    if (closing_ || failure_)
        return std::nullopt;
    lines_.push_back(std::move(line));
    if (!writer_.joinable())
        writer_ = std::jthread{[this](const std::stop_token& stop) { write_lines(stop); }};
    changed_.notify_all();
    // The first line gets receipt 1. With receipt 3 and two lines written, a waiter sleeps until
    // written_ becomes 3.
    return ++posted_;
}

void ChildInput::await_delivery(Receipt receipt, const std::stop_token& stop) {
    MutexLock lock{mutex_};
    const auto taken = [&]() ZORV_REQUIRES(mutex_) { return receipt && written_ >= *receipt; };
    changed_.wait(lock, stop, [&]() ZORV_REQUIRES(mutex_) { return taken() || !receipt || failure_; });
    // Delivery is tested before cancellation and failure, so a line that got through counts as
    // delivered even if a later one failed. An empty receipt always ends in an exception.
    if (taken())
        return;
    throw_if_cancelled(stop);
    throw failure_.value_or(Error{"The input is closed"}).under("Failed to write input action to plugin");
}

void ChildInput::confirm_delivery(const std::stop_token& stop) {
    MutexLock lock{mutex_};
    // The predicate rereads posted_, so lines posted during the wait are awaited too.
    changed_.wait(lock, stop, [&]() ZORV_REQUIRES(mutex_) { return written_ >= posted_ || failure_; });
    throw_if_cancelled(stop);
    // throw_if_failed takes the same mutex, so it must be released first.
    lock.unlock();
    throw_if_failed();
}

void ChildInput::throw_if_failed() {
    const MutexLock lock{mutex_};
    // A failed Terminate line is not reported here, though await_delivery still throws for its
    // receipt.
    if (failure_ && !farewell_failed_)
        throw failure_->under("Failed to write input action to plugin");
}

void ChildInput::close() {
    const MutexLock lock{mutex_};
    closing_ = true;
    // Without a writer nobody else would close the pipe. Otherwise the writer closes it after the
    // queued lines.
    if (!writer_.joinable())
        pipe_.close();
    changed_.notify_all();
}

void ChildInput::write_lines(const std::stop_token& stop) {
    MutexLock lock{mutex_};
    while (changed_.wait(lock, stop, [&]() ZORV_REQUIRES(mutex_) { return !lines_.empty() || closing_; }) &&
           !lines_.empty()) {
        const auto line = std::move(lines_.front());
        lines_.pop_front();
        // The write may block, so it runs unlocked and other threads can still post or close.
        lock.unlock();
        std::optional<Error> failure;
        try {
            pipe_.write(line.text, stop);
        } catch (const std::exception&) {
            failure = Error::current();
        }
        lock.lock();
        failure_ = std::move(failure);
        farewell_failed_ = failure_ && line.is_farewell;
        changed_.notify_all();
        // Leaves written_ as it was, so the failed line and those behind it never count as
        // delivered.
        if (failure_)
            break;
        ++written_;
    }
    pipe_.close();
}

} // namespace zorv::plugin
