/*
 * Queues what running tasks need from the player and describes the first entry as a dialog. Events
 * from the back end add entries, and remove them when a question closes or a sign-in's run
 * succeeds or finishes. accept() and decline() act on the first entry and then drop it. The
 * changed signal goes out only when the first entry becomes a different one, so an open dialog is
 * not rebuilt for what happens behind it.
 */
#include "gui/questions/question_queue.h"

#include "app/question.h"
#include "gui/packages/package_presentation.h"
#include "gui/qt_text.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"
#include "gui/state/lazy_view.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {
namespace {

// For example, the verb "Add" and a count of 12 give "Add 12 packages".
QVariantMap counted_row(const QString& kind, const QString& verb, int count) {
    return {{"kind", kind}, {"text", QString{"%1 %2 packages"}.arg(verb).arg(count)}};
}

QVariantMap row_of(const launcher::PackageChange& change) {
    const auto request = to_qt(change.request.text());
    switch (change.kind) {
        using enum launcher::PackageChange::Kind;
    case Added: return {{"kind", "added"}, {"request", request}, {"flags", flag_tags(change.flags)}};
    case Removed: return {{"kind", "removed"}, {"request", request}};
    case AddedCount: return counted_row("added", "Add", change.count);
    case RemovedCount: return counted_row("removed", "Remove", change.count);
    // Leaves the switch for the return below, the one row with both an old and a new version.
    case VersionChanged: break;
    }
    return {{"kind", "updated"},
            {"request", request},
            {"from", to_qt(change.old_version)},
            {"to", to_qt(change.new_version)},
            {"flags", flag_tags(change.flags)}};
}

// Chooses the dialog by the type of the prompt. std::visit needs an overload for every
// alternative, so a new kind of prompt does not compile until it has one here.
struct DialogOf {
    QVariantMap operator()(const app::YesNoPrompt& prompt) const {
        return view("YesNoDialog", {{"question", to_qt(prompt.question)}});
    }
    QVariantMap operator()(const app::PasswordPrompt& prompt) const {
        return view("PasswordDialog", {{"question", to_qt(prompt.question)}});
    }
    QVariantMap operator()(const app::ManualFilesPrompt& prompt) const {
        // The prompt goes along whole, since ManualFilesModel takes that type as its prompt
        // property.
        return view("ManualFilesDialog", {{"files", QVariant::fromValue(prompt)}});
    }
    QVariantMap operator()(const app::PackageChangesPrompt& prompt) const {
        QVariantList rows;
        for (const auto& change : prompt.changes)
            rows.append(row_of(change));
        return view("PackageChangesDialog", {{"changes", rows}});
    }
};

} // namespace

void QuestionQueue::start() {
    using namespace app::event;
    backend().on<QuestionAsked>(this,
                                [this](const QuestionAsked& event) { push({.question = event.question}); });
    backend().on<QuestionClosed>(this, [this](const QuestionClosed& event) {
        // Compares the shared pointers, so it removes this very question and not another with the
        // same text, wherever it stands in the queue.
        remove_where([&](const Entry& entry) { return entry.question == event.question; });
    });
    backend().on<MicrosoftLogin>(this, [this](const MicrosoftLogin& event) {
        // The onboarding shows the code itself.
        if (!front().is_onboarding())
            push({.login = event});
    });
    backend().on<AuthenticationSuccessful>(this, [this](const AuthenticationSuccessful& event) {
        // The toast depends on an entry being removed: a sign-in whose code was not queued here,
        // as during onboarding, or was already declined, succeeds without one.
        if (remove_login(event.run))
            front().push_toast(Toast::said(ToastKind::Success, saying(window_msg::AccountLoggedIn)));
    });
    // Takes the code away however the task ended. After a success the entry has already gone, and
    // this finds nothing.
    backend().on<TaskFinished>(this, [this](const TaskFinished& event) { remove_login(event.run); });
}

QVariantMap QuestionQueue::dialog() const {
    if (entries_.empty())
        return {};
    const auto& [question, login] = entries_.front();
    if (question)
        return std::visit(DialogOf{}, question->prompt());
    return view("MicrosoftAuthModal", {{"url", to_qt(login.url)}, {"code", to_qt(login.code)}});
}

void QuestionQueue::accept(const QString& text) {
    // A sign-in cannot be accepted here; its entry waits for the events of its run, or for
    // decline().
    if (entries_.empty() || !entries_.front().question)
        return;
    entries_.front().question->accept(text.toStdString());
    pop();
}

void QuestionQueue::decline() {
    if (entries_.empty())
        return;
    // A null question marks a sign-in, which has nothing to decline, so its whole run is
    // cancelled.
    if (const auto& [question, login] = entries_.front(); question)
        question->decline();
    else
        backend().cancel(login.run);
    pop();
}

void QuestionQueue::push(Entry entry) {
    entries_.push_back(std::move(entry));
    // Only an entry that lands in an empty queue is shown at once; a second one waits without a
    // signal.
    if (entries_.size() == 1)
        Q_EMIT changed();
}

// The queue must not be empty; both callers return early if it is.
void QuestionQueue::pop() {
    entries_.pop_front();
    Q_EMIT changed();
}

bool QuestionQueue::remove_where(const std::function<bool(const Entry&)>& matches) {
    // Must be worked out before the erase, after which the front may be another entry. With A, B
    // and C queued, removing B sends no signal, while removing A sends one and B is shown.
    const bool is_shown = !entries_.empty() && matches(entries_.front());
    const bool found = std::erase_if(entries_, matches) > 0;
    if (is_shown)
        Q_EMIT changed();
    return found;
}

bool QuestionQueue::remove_login(app::RunId run) {
    // A question's entry holds a default login as well, so the null check keeps that login's run
    // from being compared.
    return remove_where([&](const Entry& entry) { return !entry.question && entry.login.run == run; });
}

} // namespace zorv::gui

#include "moc_question_queue.cpp"
