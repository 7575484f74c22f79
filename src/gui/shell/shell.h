#pragma once

#include "app/launcher_data.h"
#include "common/paths.h"
#include "config/language.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"
#include "gui/ui_engine.h"

#include <QSize>

#include <future>
#include <optional>
#include <set>

namespace zorv::gui {

class PreferenceFollower;

/// What the first frame takes from the player's files: language, palette and zoom.
struct FirstSettings {
    app::LauncherData data;
    std::optional<config::Language> language;
};

/// Reads them on a worker, since the window's thread reads no file; a program starts this before Qt.
std::future<FirstSettings> read_first_settings(const Paths& paths);

/// The window's first size: the one that its pages are drawn for, within what the screen has room for.
QSize opening_size(QSize available);

/// The whole interface: the door to the back end, the front state, the QML engine and the window.
class Shell : public QObject {
public:
    /// Starts `back` up, with the settings of the first frame.
    Shell(app::BackState& back, Outside outside, std::future<FirstSettings> first);
    Shell(app::BackState& back, Outside outside);
    ~Shell() override;

    static Shell& of(const QQmlEngine& engine);

    /// Shows the window, which lasts as long as this does.
    QObject& open_window();

    Backend& backend() { return backend_; }
    FrontState& front() { return front_; }
    UiEngine& engine() { return engine_; }

private:
    Shell(app::BackState& back, Outside outside, const FirstSettings& first);

    /// Opens the instance's console on the log of the run that the digest tells, or says why there is none.
    void open_run_log(const std::string& id, const std::optional<std::string>& digest);

    Backend backend_;
    FrontState front_;
    UiEngine engine_;
    std::unique_ptr<PreferenceFollower> preferences_;
    /// Launches under way, whose warnings are toasted.
    std::set<app::RunId> launches_;
    std::unique_ptr<QObject> window_;
};

} // namespace zorv::gui
