#include "support/gui/event_loop.h"

#include "support/platform/patience.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

void PrintTo(const QString& text, std::ostream* stream) {
    *stream << '"' << text.toStdString() << '"';
}

namespace zorv::test {
namespace {

/// Qt 6.4's animation timer says this now and then on a loaded machine, of its own driver, not of our code.
bool is_qt_timing_note(const QString& message) {
    return message == "QUnifiedTimer::stopAnimationDriver: driver is not running";
}

/// The stand-in display has no window manager to tell of a window's smallest size.
bool is_offscreen_note(const QString& message) {
    return message == "This plugin does not support propagateSizeHints()";
}

void fail_on_warning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (is_qt_timing_note(message) || is_offscreen_note(message))
        return;
    if (type == QtDebugMsg || type == QtInfoMsg)
        std::printf("%s\n", message.toStdString().c_str());
    else
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
}

class Application : public ::testing::Environment {
public:
    void SetUp() override {
        const auto runtime = runtime_folder_.emplace().path();
        if (!qEnvironmentVariableIsSet("ZORV_TEST_ON_SCREEN")) {
            // A screen with room for the window as it opens on a desktop, which the stand-in's own has not.
            QFile file{runtime + "/screens.json"};
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(R"({"screens": [{"name": "stand-in", "x": 0, "y": 0, "width": 1920, "height": 1200,
                                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
                qFatal("Cannot write the stand-in display's screens");
            file.close();
            // Named from its own folder: Qt splits the platform's arguments at each colon, a drive's too.
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screens.json");
            qputenv("QT_QUICK_BACKEND", "software");
            // Where the platform has no font service of its own, it looks in Qt's folder, which a static Qt
            // has not; the window brings its fonts.
            if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
                qputenv("QT_QPA_FONTDIR", runtime.toLocal8Bit());
        }
        qputenv("QML_DISABLE_DISK_CACHE", "1");
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        // The platform reads its file as the application starts.
        const auto working_folder = QDir::currentPath();
        QDir::setCurrent(runtime);
        application_.emplace(argument_count_, arguments_);
        QDir::setCurrent(working_folder);
        qInstallMessageHandler(fail_on_warning);
    }

    void TearDown() override {
        qInstallMessageHandler(nullptr);
        application_.reset();
        runtime_folder_.reset();
    }

private:
    char name_[6] = "tests";
    char* arguments_[2] = {name_, nullptr};
    int argument_count_ = 1;
    std::optional<QTemporaryDir> runtime_folder_;
    std::optional<QGuiApplication> application_;
};

// GoogleTest owns it.
Application* const application = [] {
    auto* environment = std::make_unique<Application>().release();
    ::testing::AddGlobalTestEnvironment(environment);
    return environment;
}();

} // namespace

void wait_until(const std::function<bool()>& condition, const char* file, int line) {
    wait_until(condition, [&] { return QString{"the condition at %1:%2"}.arg(file).arg(line); });
}

void wait_until(const std::function<bool()>& condition, const std::function<QString()>& what) {
    if (!QTest::qWaitFor(condition, static_cast<int>(patience().count())))
        give_up(what().toStdString());
}

void process_events() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void end_process(int status) {
    application->TearDown();
    std::_Exit(status);
}

} // namespace zorv::test
