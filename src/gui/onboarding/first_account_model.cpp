#include "gui/onboarding/first_account_model.h"

#include "app/ops/accounts.h"
#include "common/identifier.h"
#include "common/window_text.h"
#include "gui/failure_text.h"
#include "gui/qt_text.h"
#include "gui/state/backend.h"

namespace zorv::gui {

void FirstAccountModel::start() {
    backend().on<app::event::MicrosoftLogin>(this, [this](const app::event::MicrosoftLogin& event) {
        run_ = event.run;
        url_ = to_qt(event.url);
        code_ = to_qt(event.code);
        enter(CodeShown);
    });
    backend().on<app::event::TaskFinished>(this, [this](const app::event::TaskFinished& event) {
        if (event.kind.type == app::TaskKind::LoginFirstAccount && event.succeeded)
            enter(SignedIn);
        else if (event.run == run_ && phase_ != SignedIn)
            enter(NotStarted);
    });
}

void FirstAccountModel::logIn() {
    if (phase_ != NotStarted)
        return;
    // One from an earlier visit to the step would wait for its forgotten code, and then report a failure.
    backend().kill({app::TaskKind::LoginFirstAccount});
    run_ = backend().run(app::OnboardAccount{});
    enter(AwaitingCode);
}

void FirstAccountModel::add(const QString& name) {
    const auto id = name.trimmed().toStdString();
    if (id.empty())
        return;
    const app::Toasted<app::CreateAccount> create{
        {id}, app::Toasts::said(saying(window_msg::FailedToAddAccount), saying(window_msg::AccountAdded))};
    backend().run(create, this, [this](const auto& outcome) {
        refusal_ = outcome.error ? shown_failure(*outcome.error) : QString{};
        Q_EMIT changed();
    });
    // A name that is going to be refused stays in the form, to be corrected.
    if (is_valid_identifier(id))
        Q_EMIT added();
}

void FirstAccountModel::enter(Phase phase) {
    phase_ = phase;
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_first_account_model.cpp"
