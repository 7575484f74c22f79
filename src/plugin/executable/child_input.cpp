#include "plugin/executable/child_input.h"
#include "platform/mutex.h"

namespace zorv::plugin {

ChildInput::Receipt ChildInput::post(const InputAction& action) {
    auto line = input_line(action);
    const MutexLock lock{mutex_};
    if (closing_ || failure_)
        return std::nullopt;
    lines_.push_back(std::move(line));
    if (!writer_.joinable())
        writer_ = std::jthread{[this](const std::stop_token& stop) { write_lines(stop); }};
    changed_.notify_all();
    return ++posted_;
}

void ChildInput::await_delivery(Receipt receipt, const std::stop_token& stop) {
    MutexLock lock{mutex_};
    const auto taken = [&]() ZORV_REQUIRES(mutex_) { return receipt && written_ >= *receipt; };
    changed_.wait(lock, stop, [&]() ZORV_REQUIRES(mutex_) { return taken() || !receipt || failure_; });
    if (taken())
        return;
    throw_if_cancelled(stop);
    throw failure_.value_or(Error{"The input is closed"}).under("Failed to write input action to plugin");
}

void ChildInput::close() {
    const MutexLock lock{mutex_};
    closing_ = true;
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
        lock.unlock();
        std::optional<Error> failure;
        try {
            pipe_.write(line, stop);
        } catch (const std::exception&) {
            failure = Error::current();
        }
        lock.lock();
        failure_ = std::move(failure);
        changed_.notify_all();
        if (failure_)
            break;
        ++written_;
    }
    pipe_.close();
}

} // namespace zorv::plugin
