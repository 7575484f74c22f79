/*
 * Walks the window's start through its phases: a check for an update, its result, and then either
 * finished or, once the player accepts, a download and handedOver. enter makes each change of
 * phase, and linger puts a timed pause between some of them. Messages from the back end are
 * matched to the run and phase they belong to before they become the notice.
 */
#include "gui/loading/loading_model.h"

#include "app/ops/self_update.h"
#include "gui/failure_text.h"
#include "gui/qt_text.h"
#include "gui/state/backend.h"

namespace zorv::gui {
namespace {

constexpr std::chrono::milliseconds pause_after_check{1400};
constexpr std::chrono::milliseconds pause_on_result{1600};
constexpr std::chrono::milliseconds pause_before_exit{700};

} // namespace

LoadingModel::~LoadingModel() {
    if (check_ != app::RunId::None)
        backend().cancel(check_);
}

QString LoadingModel::new_version() const {
    return offer_ ? to_qt(offer_->version) : QString{};
}

void LoadingModel::start() {
    backend().on<app::event::UpdateProgress>(this,
                                             [this](const auto& event) { set_progress(event.fraction); });
    backend().on<app::event::Message>(this, [this](const app::event::Message& message) {
        const auto* warning = message.contents.text_if(TextKind::Warning);
        // The run alone is not enough: a warning that arrives after its phase has passed would
        // bring back a notice that enter has cleared.
        const bool is_ours = (message.run == check_ && phase_ == Phase::Checking) ||
                             (message.run == install_ && phase_ == Phase::Downloading);
        if (warning && is_ours)
            set_notice(to_qt(*warning));
    });
    check_ = backend().run(app::CheckForUpdate{}, this, [this](const auto& check) {
        if (check.value)
            offer_ = *check.value;
        // A failed check comes before an offer, and no error without an offer means that there is
        // nothing newer. The phase stays Checking during the pause that follows.
        const auto result = check.error ? Phase::CheckFailed : offer_ ? Phase::Available : Phase::NoUpdate;
        linger(pause_after_check, [this, result] { show_check_result(result); });
    });
}

void LoadingModel::show_check_result(Phase result) {
    enter(result);
    // Available has no time limit, since it waits for the player to call install.
    if (result != Phase::Available)
        linger(pause_on_result, [this] { Q_EMIT finished(); });
}

void LoadingModel::install() {
    // Both phases imply that offer_ holds a value: Available is chosen only with one, and Failed
    // is reached only through an install.
    if (phase_ != Phase::Available && phase_ != Phase::Failed)
        return;
    set_progress(0);
    enter(Phase::Downloading);
    install_ = backend().run(app::InstallUpdate{*offer_}, this, [this](const auto& outcome) {
        if (outcome.error) {
            // The texts are set before enter, whose phaseChanged is also what makes QML read them.
            failure_ = shown_failure(*outcome.error);
            failure_details_ = gui::failure_details(*outcome.error);
            enter(Phase::Failed);
        } else {
            enter(Phase::Installing);
            linger(pause_before_exit, [this] { Q_EMIT handedOver(); });
        }
    });
}

void LoadingModel::enter(Phase phase) {
    phase_ = phase;
    set_notice({});
    Q_EMIT phaseChanged();
}

void LoadingModel::set_notice(QString notice) {
    if (notice == notice_)
        return;
    notice_ = std::move(notice);
    Q_EMIT noticeChanged();
}

// Only a rise clears the notice: after 0.4, another 0.4 keeps it and 0.5 removes it. The reset to
// 0 before a download is no rise either.
void LoadingModel::set_progress(double fraction) {
    // Bytes arriving again mean that the wait is over.
    if (fraction > progress_)
        set_notice({});
    progress_ = fraction;
    Q_EMIT progressChanged();
}

void LoadingModel::linger(std::chrono::milliseconds time, std::function<void()> then) {
    // One timer serves every pause, so the connection has to end after one timeout, or the next
    // pause would run this action again.
    connect(&pause_, &QTimer::timeout, this, std::move(then), Qt::SingleShotConnection);
    pause_.setSingleShot(true);
    pause_.start(time);
}

} // namespace zorv::gui

#include "moc_loading_model.cpp"
