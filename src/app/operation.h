#pragma once

#include "app/events.h"
#include "base/error.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <type_traits>
#include <variant>

// Everything that the interface asks of the launcher is an operation: a struct that holds its input and has
//
//     Result run(Context&) const;     its body: straight-line code for a worker thread
//     Reporting reporting() const;    if it shows as a task, has toasts or changes what others show
//
// A query also compares equal by its input, and names what makes its result stale as `depends_on`. With a
// `fresh_for` time, a result younger than that serves a new view as it is.

namespace zorv::app {

class BackState;
class Context;

struct Toasts {
    /// Without one, a failure makes no toast.
    std::string error_title{};
    std::string success_text{};
    /// The same, for the window to say in its language.
    std::optional<WindowSaying> error_saying{};
    std::optional<WindowSaying> success_saying{};

    /// Toasts of window texts, which follow the window's language.
    static Toasts said(WindowSaying error, std::optional<WindowSaying> success = std::nullopt) {
        auto success_text = success ? window_text(*success, false) : std::string{};
        return {window_text(error, false), std::move(success_text), std::move(error), std::move(success)};
    }

    bool operator==(const Toasts&) const = default;
};

struct Reporting {
    std::optional<TaskKind> task{};
    /// Not needed with a task that has a success text: that has toasts of its own.
    Toasts toasts{};
    /// Whether the success and error messages that it shows on its way become toasts too.
    bool toasts_messages = false;
    /// Announced when it ends, however it ends: a failure may have changed things as well.
    InvalidateTarget changes = InvalidateTarget::None;
};

/// The cause of a failure in a sentence, after what failed where the work named it: "river-valley: checksum
/// for addon file does not match". It is the innermost sentence that the launcher wrote for the player where
/// the chain holds one, and its innermost message where not. Empty when the message says all.
std::string cause_sentence(const Error& error);

template <class Op>
concept Operation = requires(const Op operation, Context& context) {
    operation.run(context);
};

template <Operation Op>
using ReturnOf = decltype(std::declval<const Op&>().run(std::declval<Context&>()));

/// What the body returns, with `std::monostate` for nothing.
template <Operation Op>
using ResultOf = std::conditional_t<std::is_void_v<ReturnOf<Op>>, std::monostate, ReturnOf<Op>>;

template <Operation Op>
Reporting reporting_of(const Op& operation) {
    if constexpr (requires { operation.reporting(); })
        return operation.reporting();
    else
        return {};
}

template <Operation Op>
constexpr InvalidateTarget dependencies_of() {
    if constexpr (requires { Op::depends_on; })
        return Op::depends_on;
    else
        return InvalidateTarget::None;
}

template <Operation Op>
constexpr std::chrono::seconds fresh_time_of() {
    if constexpr (requires { Op::fresh_for; })
        return Op::fresh_for;
    else
        return {};
}

/// An operation with toasts, for those that have them on some screens only.
template <Operation Op>
struct Toasted {
    Op operation;
    Toasts toasts;

    static constexpr auto depends_on = dependencies_of<Op>();
    static constexpr auto fresh_for = fresh_time_of<Op>();
    decltype(auto) run(Context& context) const { return operation.run(context); }
    bool operator==(const Toasted&) const = default;

    Reporting reporting() const {
        auto reporting = reporting_of(operation);
        reporting.toasts = toasts;
        return reporting;
    }
};

/// Exactly one of the two is set.
template <class Result>
struct Outcome {
    std::shared_ptr<const Result> value{};
    std::optional<Error> error{};
};

/// Runs `body` on a worker thread, reports its outcome to the log and the interface, and then calls `done`,
/// still on that thread. A body ended by a fault, or abandoned as the program ends, fails with "Failed to
/// join: " and why.
RunId run_on_back(BackState& back, Reporting reporting, std::function<void(Context&)> body,
                  std::function<void(std::optional<Error>)> done);

template <Operation Op>
RunId start(BackState& back, Op operation, std::function<void(Outcome<ResultOf<Op>>)> done = {}) {
    using Result = ResultOf<Op>;
    auto value = std::make_shared<std::shared_ptr<const Result>>();
    auto reporting = reporting_of(operation);
    auto body = [value, operation = std::move(operation)](Context& context) {
        if constexpr (std::is_void_v<ReturnOf<Op>>) {
            operation.run(context);
            *value = std::make_shared<const Result>();
        } else {
            *value = std::make_shared<const Result>(operation.run(context));
        }
    };
    auto finish = [value, done = std::move(done)](std::optional<Error> error) {
        if (done)
            done({std::move(*value), std::move(error)});
    };
    return run_on_back(back, std::move(reporting), std::move(body), std::move(finish));
}

/// Runs an operation and waits for it. Not for the window's thread.
template <Operation Op>
ResultOf<Op> perform(BackState& back, Op operation) {
    const auto promise = std::make_shared<std::promise<Outcome<ResultOf<Op>>>>();
    auto future = promise->get_future();
    start(back, std::move(operation), [promise](auto outcome) { promise->set_value(std::move(outcome)); });
    const auto outcome = future.get();
    if (outcome.error)
        throw *outcome.error;
    return *outcome.value;
}

} // namespace zorv::app
