#pragma once

#include "app/launcher_data.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"
#include "gui/ui_engine.h"

namespace zorv::gui {

class PreferenceFollower;

/// The whole interface: the door to the back end, the front state, the QML engine and the window.
class Shell : public QObject {
public:
    /// Starts `back` up, and takes language, palette and zoom from the files so that the first frame has
    /// them.
    Shell(app::BackState& back, Outside outside);
    ~Shell() override;

    static Shell& of(const QQmlEngine& engine);

    /// Shows the window, which lasts as long as this does.
    QObject& open_window();

    Backend& backend() { return backend_; }
    FrontState& front() { return front_; }
    UiEngine& engine() { return engine_; }

private:
    Shell(app::BackState& back, Outside outside, const app::LauncherData& data);

    Backend backend_;
    FrontState front_;
    UiEngine engine_;
    std::unique_ptr<PreferenceFollower> preferences_;
    std::unique_ptr<QObject> window_;
};

} // namespace zorv::gui
