#pragma once

#include <fmt/core.h>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv {

/// The launcher's one exception: a chain of messages, from what was being done down to what went wrong.
class Error : public std::exception {
public:
    explicit Error(std::string message);

    /// What work throws when it is asked to stop. It stays a cancellation under any context.
    static Error cancellation();

    /// A failure that asking again at once would meet again, such as a server that stopped answering: work
    /// that retries gives up on it, so that the player hears of it without waiting for every try.
    static Error lasting(std::string message);
    /// A lasting failure in the launcher's own words for the player, as with `for_player`.
    static Error lasting_for_player(std::string message);

    /// A failure in the launcher's own words for the player: what happened and what to do. A toast shows the
    /// innermost such sentence of a chain on its face, above the raw lines beneath it.
    static Error for_player(std::string message);

    /// The exception being handled, whatever its type. For use in a `catch` block.
    static Error current();

    /// This error as the cause of `context`.
    [[nodiscard]] Error under(std::string context) const;
    /// This error as the cause of `sentence`, which is written for the player, as with `for_player`.
    [[nodiscard]] Error under_for_player(std::string sentence) const;

    /// The innermost message written for the player, or the innermost message where the chain has none.
    const std::string& player_sentence() const;
    /// Whether some message of the chain was written for the player.
    bool has_player_sentence() const { return player_depth_.has_value(); }

    /// This error as a failure of `subject`, such as a package, that a toast names before the cause. A
    /// subject that a cause named already stays: the innermost is the most precise.
    [[nodiscard]] Error about(std::string subject) const;
    /// Empty when no work named what it was about.
    const std::string& subject() const { return subject_; }

    /// The messages, outermost first.
    const std::vector<std::string>& chain() const { return chain_; }
    const std::string& message() const { return chain_.front(); }
    const char* what() const noexcept override { return message().c_str(); }
    bool is_cancellation() const { return cancellation_; }
    bool is_lasting() const { return lasting_; }

    /// The whole chain on one line, joined with ": ".
    std::string one_line() const;

    /// The whole chain as toasts and logs show it: the message, then its causes under "Caused by:".
    std::string report() const;

private:
    std::vector<std::string> chain_;
    std::string subject_;
    /// Where the innermost sentence for the player stands, counted from the innermost message, so that
    /// contexts added above it leave it where it is.
    std::optional<std::size_t> player_depth_;
    bool cancellation_ = false;
    bool lasting_ = false;
};

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
    throw Error{fmt::format(format, std::forward<Args>(args)...)};
}

void throw_if_cancelled(const std::stop_token& stop);

/// Runs `work` and returns its result; whatever it throws becomes the cause of `context`.
template <std::invocable Work>
decltype(auto) with_context(std::string_view context, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception&) {
        throw Error::current().under(std::string{context});
    }
}

/// As `with_context`, with a context written for the player (see `Error::for_player`).
template <std::invocable Work>
decltype(auto) with_player_context(std::string_view sentence, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception&) {
        throw Error::current().under_for_player(std::string{sentence});
    }
}

/// Throws a failure in the launcher's own words for the player (see `Error::for_player`).
template <class... Args>
[[noreturn]] void fail_for_player(fmt::format_string<Args...> format, Args&&... args) {
    throw Error::for_player(fmt::format(format, std::forward<Args>(args)...));
}

/// Runs `work` and returns its result; whatever it throws is a failure of `subject`.
template <std::invocable Work>
decltype(auto) with_subject(std::string_view subject, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception&) {
        throw Error::current().about(std::string{subject});
    }
}

/// Runs `work` and returns its result; whatever it throws leaves as an `Error`.
template <std::invocable Work>
decltype(auto) throwing_error(Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception&) {
        throw Error::current();
    }
}

/// Runs `work` and returns its failure, if any, for callers that go on regardless. Cancellation is no
/// failure to go on from, so it is thrown.
template <std::invocable Work>
[[nodiscard]] std::optional<Error> attempt(Work&& work) {
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const std::exception&) {
        auto error = Error::current();
        if (error.is_cancellation())
            throw Error{std::move(error)};
        return error;
    }
}

/// Tells the dropped-failure log, where the program has set one, of a failure that work went on without.
void log_dropped_failure(std::string_view reason, const Error& failure);

/// Runs `work` and drops its failure, for work that may fail without harm: tidying up, or reading what has a
/// fallback. `reason` says why going on is harmless; the failure goes to the log with it, at debug level.
/// Cancellation is still thrown.
template <std::invocable Work>
void ignore_failure(std::string_view reason, Work&& work) {
    if (const auto failure = attempt(std::forward<Work>(work)))
        log_dropped_failure(reason, *failure);
}

/// Where dropped failures are written while it lives: the program's log. The newest one is used, so that a
/// test may set its own beside the program's.
class DroppedFailureLog {
public:
    using Write = std::function<void(std::string text)>;

    explicit DroppedFailureLog(Write write);
    ~DroppedFailureLog();
    DroppedFailureLog(const DroppedFailureLog&) = delete;
    DroppedFailureLog& operator=(const DroppedFailureLog&) = delete;

private:
    Write write_;
};

} // namespace zorv
