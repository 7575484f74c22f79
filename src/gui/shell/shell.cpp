/*
 * Ties the backend, the front state, the QML engine and the stored preferences together for the
 * life of the window. The constructor turns backend events into toasts and package failure marks,
 * and only then starts the backend and the preference follower. `open_window` creates the main
 * window afterwards, and view models find their way back here through `of`, which relies on the
 * engine's parent. On destruction the window goes first, while the rest still exists.
 */
#include "gui/shell/shell.h"

#include "app/back_state.h"
#include "app/ops/logs.h"
#include "app/ops/plugins.h"
#include "common/runtime_config.h"
#include "gui/qt_text.h"
#include "gui/shell/preference_follower.h"
#include "gui/theme/ui_language.h"
#include "launcher/configuration/config_file.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace zorv::gui {
std::future<FirstSettings> read_first_settings(const Paths& paths) {
    // The paths are copied, since the reading may outlast the caller's reference. The two reads
    // fail separately: a broken launcher data file leaves default data but does not lose the
    // language, and the reverse.
    return std::async(std::launch::async, [paths] {
        FirstSettings first;
        ignore_failure("the queries that follow report what is wrong with the launcher data",
                       [&] { first.data = app::LauncherData::read(paths.internal); });
        ignore_failure(
            "the window opens in the default language, and loading the configuration reports the fault",
            [&] { first.language = launcher::open_config_file(paths).preferences.language; });
        return first;
    });
}

// Waits for the reading to end, so starting it early lets other work go on meanwhile.
Shell::Shell(app::BackState& back, Outside outside, std::future<FirstSettings> first)
    : Shell{back, std::move(outside), first.get()} {}

Shell::Shell(app::BackState& back, Outside outside)
    : Shell{back, std::move(outside), read_first_settings(back.paths)} {}

Shell::Shell(app::BackState& back, Outside outside, const FirstSettings& first)
    : backend_{back},
      front_{!first.data.launcher_opened_before},
      engine_{std::move(outside)},
      preferences_{std::make_unique<PreferenceFollower>(engine_.appearance(), first.data)} {
    // `of` finds the shell through this parent, so it must be set before QML creates anything that
    // calls it.
    engine_.setParent(this);
    if (first.language)
        set_language(*first.language);

    backend_.on<app::event::SuccessToast>(&front_, [this](const app::event::SuccessToast& event) {
        auto toast = Toast::success(to_qt(event.text));
        toast.saying = event.saying;
        front_.push_toast(std::move(toast));
    });
    backend_.on<app::event::ErrorToast>(&front_, [this](const app::event::ErrorToast& event) {
        auto toast = Toast::error(to_qt(event.title), to_qt(event.body));
        toast.cause = to_qt(event.cause);
        toast.saying = event.title_saying;
        if (event.offer) {
            // The id is copied into the action, because the toast outlives the event.
            toast.action = [this, id = event.offer->id] { backend_.run(app::DisablePlugin{id}); };
            // Captures the toast before `retold` is set, so the copy holds no function that holds
            // itself. Each call starts from that copy and changes only the label's language.
            const auto told = [toast](bool persian) {
                auto offered = toast;
                offered.action_label = translated(window_msg::DisablePlugin, persian);
                return offered;
            };
            toast = told(UiLanguage::instance().is_persian());
            toast.retold = told;
        }
        front_.push_toast(std::move(toast));
    });
    backend_.on<app::event::GameFailed>(&front_, [this](const app::event::GameFailed& event) {
        // Keeps the whole event, so that the text can be made anew from the instance and exit code
        // when the language changes.
        const auto told = [event](bool persian) {
            auto toast = Toast::error(translated(window_msg::GameFailed,
                                                 persian,
                                                 ph::instance = event.instance,
                                                 ph::code = event.exit_code),
                                      to_qt(event.last_output));
            toast.action_label = translated(window_msg::OpenLog, persian);
            return toast;
        };
        auto toast = told(UiLanguage::instance().is_persian());
        toast.retold = told;
        toast.action = [this, id = event.instance, digest = event.log_digest] { open_run_log(id, digest); };
        front_.push_toast(std::move(toast));
    });
    connect(&UiLanguage::instance(), &UiLanguage::changed, &front_, [this] {
        const bool persian = UiLanguage::instance().is_persian();
        // Toasts already shown or kept were worded in the earlier language and have to be told
        // again.
        front_.toasts()->retell(persian);
        front_.kept_toasts()->retell(persian);
    });
    // A launch that goes on without what it was asked for, such as a loader that no plugin provides, says so
    // where the player looks, not only in the log.
    backend_.on<app::event::TaskStarted>(&front_, [this](const app::event::TaskStarted& task) {
        // `launches_` holds the runs of launches under way. It decides below whose warnings become
        // toasts, and `TaskFinished` removes the run again.
        if (task.kind.type == app::TaskKind::LaunchInstance)
            launches_.insert(task.run);
        // A new update may fetch what failed before; it marks again what fails this time.
        if (task.kind.updates_instance())
            front_.set_package_failures(task.kind.subject, {});
    });
    backend_.on<app::event::PackageFailed>(&front_, [this](const app::event::PackageFailed& failed) {
        // Adds to the failures already marked for the instance; a second failure of the same
        // package replaces its cause.
        auto failures = front_.package_failures(failed.instance);
        failures[failed.package] = failed.cause;
        front_.set_package_failures(failed.instance, std::move(failures));
    });
    backend_.on<app::event::TaskFinished>(
        &front_, [this](const app::event::TaskFinished& task) { launches_.erase(task.run); });
    backend_.on<app::event::Message>(&front_, [this](const app::event::Message& message) {
        // Other tasks may warn too, but only the warnings of a launch are shown as toasts.
        if (!launches_.contains(message.run))
            return;
        // A failure is read from the error itself, whose sentence for the player its report does not mark.
        if (const auto* failure = message.contents.failure_if(TextKind::Warning))
            front_.push_toast(Toast::warning(*failure));
        else if (const auto* warning = message.contents.text_if(TextKind::Warning))
            front_.push_toast(Toast::warning(*warning));
    });
    // Starts only after every handler above is registered, so that events raised during the start
    // are not missed.
    back.start_up();
    preferences_->start_in(*this);
}

void Shell::open_run_log(const std::string& id, const std::optional<std::string>& digest) {
    const auto say = [this, id](const auto& message) {
        front_.push_toast(Toast::said(ToastKind::Info, saying(message, ph::instance = id)));
    };
    // No digest means that the run left no log to look for.
    if (!digest) {
        say(window_msg::RunWroteNoLog);
        return;
    }
    backend_.run(app::FindRunLog{id, *digest}, &front_, [this, id, say](const auto& found) {
        // The outer value is missing when the search failed, the inner one when it found nothing.
        // Both end in the same message.
        if (found.value && *found.value)
            front_.navigate(route::Instance{id, **found.value});
        else
            say(window_msg::RunLogGone);
    });
}

Shell::~Shell() {
    // The window's objects use the engine and the backend, which are members and are destroyed
    // only after this body.
    window_.reset();
    // Pages that were left a moment ago still hold queries.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Shell& Shell::of(const QQmlEngine& engine) {
    auto* shell = dynamic_cast<Shell*>(engine.parent());
    if (!shell)
        qFatal("View models and Front need the engine of a Shell");
    return *shell;
}

// Bounds each side separately: 1920 x 1040 gives 1400 x 900, and 1280 x 1000 gives 1280 x 900. A
// default QSize is invalid, with sides of -1, so it must not serve as a bound; the full size is
// used then.
QSize opening_size(QSize available) {
    return QSize{1400, 900}.boundedTo(available.isValid() ? available : QSize{1400, 900});
}

QObject& Shell::open_window() {
    const auto& launcher = runtime_config().launcher;
    // On a small screen a larger window would hide the buttons at its bottom, which the pages keep there.
    const auto* screen = QGuiApplication::primaryScreen();
    const auto size = opening_size(screen ? screen->availableGeometry().size() : QSize{});
    // The title and size are passed as initial properties, so the window has them from its
    // creation. The shell keeps the window in `window_`, and the caller gets only a reference,
    // valid until the shell is destroyed.
    window_ = engine_.create("Main",
                             {{"title", to_qt(launcher.name + "   " + launcher.version)},
                              {"width", size.width()},
                              {"height", size.height()}});
    return *window_;
}

} // namespace zorv::gui
