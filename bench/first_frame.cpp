// Linked into a window program, which needs no change for it: writes "frame" to file descriptor 3 once its
// first window has shown its first frame, so that whoever started the program can time that from outside.

#include <QCoreApplication>
#include <QQuickWindow>

#include <unistd.h>

namespace {

class FirstFrameReport final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* event) override {
        auto* window = event->type() == QEvent::Show ? qobject_cast<QQuickWindow*>(target) : nullptr;
        if (window && !watching_) {
            watching_ = true;
            connect(window,
                    &QQuickWindow::frameSwapped,
                    this,
                    &FirstFrameReport::report,
                    Qt::SingleShotConnection);
        }
        return false;
    }

private:
    static void report() {
        constexpr char line[] = "frame\n";
        [[maybe_unused]] const auto written = ::write(3, line, sizeof line - 1);
    }

    bool watching_ = false;
};

// Before any window exists: QCoreApplication calls this from its constructor.
void watch_for_the_first_frame() {
    qApp->installEventFilter(new FirstFrameReport{qApp});
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch_for_the_first_frame)
