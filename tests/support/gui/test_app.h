#pragma once

#include "app/back_state.h"
#include "gui/shell/shell.h"
#include "gui/state/view_model.h"
#include "support/auth/stand_in_microsoft.h"
#include "support/game/game_services.h"
#include "support/gui/window_driver.h"

namespace zorv::test {

struct AppOptions {
    bool loading_page = false;
    bool onboarding = false;
};

/// The whole launcher, real back end and real window, for a new English-speaking user on the stand-in web.
/// Prepare files and answers, `open` it, and use it as a `WindowDriver`.
class TestApp : public GameServices, public WindowDriver {
public:
    /// The runtime configuration is fixed for the process, so these are the same in every test. They answer
    /// 404 until they are served.
    static constexpr auto plugin_registry_url = "https://plugins.example.org/verified.json";
    static constexpr auto update_manifest_url = "https://updates.example.org/manifest.json";

    TestApp();
    ~TestApp();

    /// Replaces `zorv.json`. The language is English unless `json` has preferences.
    void write_config(std::string_view json) const;
    json::Value read_config() const;
    /// Replaces `zorv.json` with `text`, padded with spaces to the file's size and given the file's time, so
    /// that the open launcher, which looks at those, does not see the change. `text` is not longer.
    void write_config_unseen(std::string_view text) const;
    /// Changes the file behind the launcher's back: for use before it is opened.
    void edit_launcher_data(const std::function<void(app::LauncherData&)>& change) const;
    app::LauncherData launcher_data() const { return app::LauncherData::read(paths().internal); }

    /// Starts the launcher, after closing one that is open, and shows its window.
    void open(AppOptions options = {});
    /// The same without a window, for tests of view models.
    void start(AppOptions options = {});
    void close();

    app::BackState& back() { return *back_; }
    gui::Shell& shell() { return *shell_; }
    gui::Backend& backend() { return shell_->backend(); }
    gui::FrontState& front() { return shell_->front(); }

    /// A started view model, which lives until the launcher is closed.
    template <std::derived_from<gui::ViewModel> Model>
    Model& make(const QVariantMap& properties = {}) {
        return static_cast<Model&>(adopt(std::make_unique<Model>(), properties));
    }

    /// Runs an operation as the window would, and handles events until it has ended. Throws its error.
    template <app::Operation Op>
    app::ResultOf<Op> perform(Op operation) {
        std::optional<app::Outcome<app::ResultOf<Op>>> outcome;
        QObject receiver;
        backend().run(std::move(operation), &receiver, [&](const auto& ended) { outcome = ended; });
        wait_until([&] { return outcome.has_value(); });
        if (outcome->error)
            throw *outcome->error;
        return *outcome->value;
    }

    /// Waits until a toast with this text has come, shown still or not, and gives its detail.
    QString wait_for_toast(const QString& text) const;
    /// The texts of all toasts since the launcher was started.
    QStringList toasts() const;
    /// Toasts cover the top right of the page, under the bell, and take the clicks that are meant for it.
    void dismiss_toasts();
    /// What would have gone to the browser.
    const std::vector<std::string>& opened_links() const { return opened_links_; }

    StandInMicrosoft microsoft{web};

private:
    gui::ViewModel& adopt(std::unique_ptr<gui::ViewModel> model, const QVariantMap& properties);
    void record_toasts();

    ScopedVariable runtime_config_;
    std::vector<std::string> opened_links_;
    std::vector<gui::Toast> toasts_;
    std::optional<app::BackState> back_;
    std::optional<gui::Shell> shell_;
    std::vector<std::unique_ptr<gui::ViewModel>> models_;
};

} // namespace zorv::test
