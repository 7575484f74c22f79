/*
 * Builds and prints the chain of messages that an `Error` carries, and keeps the registry of logs
 * for dropped failures. A chain runs from the outermost message at the front to the cause at the
 * back and is never empty, which the accessors rely on. Adding context copies the error, so its
 * flags and subject travel along. The registry is shared by all threads under one mutex.
 */
#include "base/error.h"

#include "base/text.h"
#include "platform/mutex.h"

#include <algorithm>
#include <set>

#include <system_error>

namespace zorv {

Error::Error(std::string message) : chain_{std::move(message)} {}

Error Error::cancellation() {
    Error error{"Cancelled"};
    error.cancellation_ = true;
    return error;
}

Error Error::lasting(std::string message) {
    Error error{std::move(message)};
    error.lasting_ = true;
    return error;
}

Error Error::lasting_for_player(std::string message) {
    Error error = for_player(std::move(message));
    error.lasting_ = true;
    return error;
}

Error Error::for_player(std::string message) {
    Error error{std::move(message)};
    error.player_depth_ = 0;
    return error;
}

Error Error::current() {
    try {
        // Rethrows to sort the exception by type, the more derived handlers first. With no
        // exception being handled, this would end the program.
        throw;
    } catch (const Error& error) {
        return error;
    } catch (const std::system_error& error) {
        // This is how the platform's waits report that they were asked to stop.
        return error.code() == std::errc::operation_canceled ? cancellation() : Error{error.what()};
    } catch (const std::exception& error) {
        return Error{error.what()};
    } catch (...) {
        return Error{"Unknown error"};
    }
}

Error Error::under(std::string context) const {
    Error outer = *this;
    outer.chain_.insert(outer.chain_.begin(), std::move(context));
    return outer;
}

Error Error::under_for_player(std::string sentence) const {
    Error outer = under(std::move(sentence));
    // The new sentence is outermost, so it counts only where no inner one exists. Put above two
    // plain messages, it gets depth 2, which `player_sentence` turns into index 3 - 1 - 2 = 0.
    if (!outer.player_depth_)
        outer.player_depth_ = outer.chain_.size() - 1;
    return outer;
}

const std::string& Error::player_sentence() const {
    return player_depth_ ? chain_.at(chain_.size() - 1 - *player_depth_) : chain_.back();
}

Error Error::about(std::string subject) const {
    Error named = *this;
    if (named.subject_.empty())
        named.subject_ = std::move(subject);
    return named;
}

std::string Error::one_line() const {
    return join(chain_, ": ");
}

std::string Error::report() const {
    std::string text = message();
    if (chain_.size() > 1)
        text += "\n\nCaused by:";
    const bool numbered = chain_.size() > 2;
    for (std::size_t i = 1; i < chain_.size(); ++i) {
        const std::string label = numbered ? fmt::format("{:>5}: ", i - 1) : "    ";
        // Further lines of a cause are indented by the label's width: four spaces for a single
        // cause, seven columns for numbered ones, which count from 0.
        text += '\n' + label + replace_all(chain_[i], "\n", '\n' + std::string(label.size(), ' '));
    }
    return text;
}

namespace {

// `log` identifies the entry for removal, and `write` points into that log, so the entry must go
// before the log does.
struct DroppedFailureSink {
    const DroppedFailureLog* log;
    const DroppedFailureLog::Write* write;
    /// The texts written, so that failures met again and again, as by a loop that polls several files, are
    /// each written once, however they alternate. Forgotten when there are many, so that texts that always
    /// differ do not hold memory for ever.
    std::set<std::string, std::less<>> written;
};

constexpr std::size_t most_remembered_failures = 256;

Mutex dropped_failure_logs_mutex;
std::vector<DroppedFailureSink> dropped_failure_logs ZORV_GUARDED_BY(dropped_failure_logs_mutex);

} // namespace

DroppedFailureLog::DroppedFailureLog(Write write) : write_{std::move(write)} {
    const MutexLock lock{dropped_failure_logs_mutex};
    dropped_failure_logs.push_back({.log = this, .write = &write_});
}

DroppedFailureLog::~DroppedFailureLog() {
    // Waits for a write in progress on another thread, so `write_` is not destroyed while it runs.
    const MutexLock lock{dropped_failure_logs_mutex};
    std::erase_if(dropped_failure_logs, [this](const DroppedFailureSink& sink) { return sink.log == this; });
}

// The mutex is held during the write, so a `Write` must not itself drop a failure or create or
// destroy a log, which would lock it again.
void log_dropped_failure(std::string_view reason, const Error& failure) {
    const MutexLock lock{dropped_failure_logs_mutex};
    if (dropped_failure_logs.empty())
        return;
    auto& sink = dropped_failure_logs.back();
    auto text = fmt::format("Went on past a failure, as {}: {}", reason, failure.one_line());
    if (sink.written.contains(text))
        return;
    // Forgets all 256 texts at once, after which an old one may be written again.
    if (sink.written.size() == most_remembered_failures)
        sink.written.clear();
    sink.written.insert(text);
    (*sink.write)(std::move(text));
}

void throw_if_cancelled(const std::stop_token& stop) {
    if (stop.stop_requested())
        throw Error::cancellation();
}

} // namespace zorv
