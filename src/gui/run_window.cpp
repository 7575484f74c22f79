#include "gui/run_window.h"

#include "app/back_state.h"
#include "app/logger.h"
#include "gui/shell/shell.h"
#include "platform/environment.h"
#include "platform/launcher_variables.h"
#include "platform/system.h"

#include <QGuiApplication>
#include <QIcon>

#include <atomic>

namespace {

/// Qt's warnings, those of the QML among them, also go to the log while it lives: a Windows program has no
/// console that shows them.
class QtMessagesLogged {
public:
    explicit QtMessagesLogged(zorv::app::Logger& log) {
        logger.store(&log);
        printer = qInstallMessageHandler(pass_on);
    }
    QtMessagesLogged(const QtMessagesLogged&) = delete;
    QtMessagesLogged& operator=(const QtMessagesLogged&) = delete;
    ~QtMessagesLogged() {
        qInstallMessageHandler(printer);
        logger.store(nullptr);
    }

private:
    static void pass_on(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (auto* log = logger.load(); log && type != QtDebugMsg && type != QtInfoMsg)
            log->record({zorv::MessageContents::text(zorv::TextKind::Warning, text.toStdString()),
                         zorv::MessageLevel::Important});
        printer(type, context, text);
    }

    static inline std::atomic<zorv::app::Logger*> logger = nullptr;
    static inline QtMessageHandler printer = nullptr;
};

QIcon program_icon(zorv::gui::UiEngine& engine) {
    return QPixmap::fromImage(engine.pictures().load({.source = "asset:logo", .size = {256, 256}}, {}).image);
}

} // namespace

namespace zorv::gui {

int run_window(app::BackState& back, char** argv) {
    const QtMessagesLogged logged{back.logger};
    // Read while Qt starts.
    auto first = read_first_settings(back.paths);
    // Wine cannot compile the shaders that Qt gives Direct3D; Windows takes Qt's own choice.
    if (platform::runs_under_wine() &&
        !platform::environment_variable(platform::variable::graphics_interface))
        platform::set_environment_variable(platform::variable::graphics_interface, "opengl");
    // The command line is ours: Qt is shown the program's name only.
    int argc = 1;
    QGuiApplication::setApplicationName("ZorvLauncher");
    QGuiApplication::setDesktopFileName("ZorvLauncher");
    const QGuiApplication application{argc, argv};

    Shell shell{back, real_outside(back.http_client), std::move(first)};
    QGuiApplication::setWindowIcon(program_icon(shell.engine()));
    shell.open_window();
    return QGuiApplication::exec();
}

} // namespace zorv::gui

extern "C" int zorv_run_window(zorv::app::BackState& back, char** argv) {
    return zorv::gui::run_window(back, argv);
}
