#include "app/operation.h"

#include "app/context.h"
#include "base/text.h"
#include "platform/console.h"

namespace zorv::app {
namespace {

/// A task's own success text comes with its end instead, unless the operation has replaced it.
void report_success(BackState& back, const Reporting& reporting, const std::optional<std::string>& replaced) {
    if (!replaced && reporting.task && reporting.task->success_text())
        return;
    if (replaced) {
        if (!replaced->empty())
            back.events.send(event::SuccessToast{*replaced});
    } else if (!reporting.toasts.success_text.empty())
        back.events.send(event::SuccessToast{reporting.toasts.success_text, reporting.toasts.success_saying});
}

/// Without a window, the one who waits for the operation prints its failure, once.
void log_failure(BackState& back, std::string text, MessageLevel level) {
    Message message{MessageContents::text(TextKind::Error, std::move(text)), level};
    if (back.attendance == Attendance::Attended)
        back.logger.log(std::move(message));
    else
        back.logger.record(std::move(message));
}

void send_error_toast(BackState& back, const std::string& title, const std::optional<WindowSaying>& saying,
                      const Error& error) {
    // The title stands above the error, so that even an error of one message is a cause under it.
    const auto cause = cause_sentence(error.message() == title ? error : error.under(title));
    back.events.send(event::ErrorToast{title, error.report(), {}, cause, saying});
}

void report_failure(BackState& back, const Reporting& reporting, const Error& error) {
    const auto report = error.report();
    log_failure(back, "Query or mutation failed: " + report, MessageLevel::Debug);
    const auto& task = reporting.task;
    // A task's end is news for the player even when it makes no toast, so the log has it at their level.
    if (task)
        log_failure(back, report, MessageLevel::Important);
    if (task && task->updates_instance() && !error.subject().empty())
        back.events.send(event::PackageFailed{task->subject, error.subject(), cause_sentence(error)});
    if (task && task->success_text())
        send_error_toast(back, task->failure_text(), task->failure_saying(), error);
    else if (!reporting.toasts.error_title.empty())
        send_error_toast(back, reporting.toasts.error_title, reporting.toasts.error_saying, error);
}

/// Work that never got to say how it ended: its task's end makes no toast, though an operation's own toast
/// still shows what became of it.
void report_abnormal_end(BackState& back, const Reporting& reporting, const Error& error,
                         const std::string& description) {
    const auto& task = reporting.task;
    if (task)
        log_failure(back,
                    "Task " + task->progress_text() + " ended unexpectedly: " + description,
                    MessageLevel::Important);
    if (!(task && task->success_text()) && !reporting.toasts.error_title.empty())
        send_error_toast(back, reporting.toasts.error_title, reporting.toasts.error_saying, error);
}

void report(BackState& back, const Reporting& reporting, const std::optional<Error>& error,
            const std::optional<std::string>& abnormal, const Context& context) {
    if (abnormal)
        report_abnormal_end(back, reporting, *error, *abnormal);
    else if (!error)
        report_success(back, reporting, context.replaced_success_text());
    else if (!error->is_cancellation())
        report_failure(back, reporting, *error);
    else if (reporting.task)
        platform::write_standard_output(fmt::format("Task {} cancelled\n", reporting.task->debug_form()));
    back.invalidate(reporting.changes);
}

/// Why the work ended without a failure of its own, if it did: it threw what is not the launcher's error,
/// which only a fault throws, or the program's end abandoned it. A cancellation that the player asked for, or
/// that the platform's waits report in their own way, is neither.
std::optional<std::string> abnormal_end(const std::exception_ptr& thrown, const Error& error,
                                        const TaskList& tasks) {
    try {
        std::rethrow_exception(thrown);
    } catch (const Error&) {
    } catch (...) {
        if (!error.is_cancellation())
            return error.message().empty() ? "an exception without a description" : error.message();
    }
    if (error.is_cancellation() && tasks.closing().stop_requested())
        return "the launcher closed before it finished";
    return std::nullopt;
}

} // namespace

std::string cause_sentence(const Error& error) {
    const auto& subject = error.subject();
    const auto& cause = error.player_sentence();
    if (subject.empty())
        return error.chain().size() > 1 && &cause != &error.chain().front() ? cause : std::string{};
    const auto is_upper = [](char letter) { return letter >= 'A' && letter <= 'Z'; };
    // "The file ..." reads on after a colon as "the file ...", and "HTTP ..." as it is.
    if (cause.size() > 1 && is_upper(cause[0]) && !is_upper(cause[1]))
        return subject + ": " + to_ascii_lower(cause.substr(0, 1)) + cause.substr(1);
    return subject + ": " + cause;
}

RunId run_on_back(BackState& back, Reporting reporting, std::function<void(Context&)> body,
                  std::function<void(std::optional<Error>)> done) {
    auto kind = reporting.task;
    auto work = [&back, reporting = std::move(reporting), body = std::move(body), done = std::move(done)](
                    RunId run, const std::stop_token& stop) {
        Context context{back, reporting, run, stop};
        std::optional<Error> error;
        std::optional<std::string> abnormal;
        try {
            back.await_start_up(stop);
            body(context);
        } catch (...) {
            error = Error::current();
            abnormal = abnormal_end(std::current_exception(), *error, back.tasks);
        }
        if (abnormal)
            error = Error{"Failed to join: " + *abnormal};
        report(back, reporting, error, abnormal, context);
        context.end_task(!error);
        done(std::move(error));
    };
    return back.tasks.start(std::move(kind), std::move(work));
}

} // namespace zorv::app
