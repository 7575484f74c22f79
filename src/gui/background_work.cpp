#include "gui/background_work.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

namespace zorv::gui {

void BackgroundWork::start(Work work, QThreadPool* pool) {
    cancel();
    stop_ = {};
    (pool ? pool : QThreadPool::globalInstance())
        ->start([this, work = std::move(work), stop = stop_.get_token()] {
            if (stop.stop_requested())
                return;
            auto deliver = [this, stop, finish = work(stop)] {
                // Cancelling happens on this same thread, so `this` is alive unless it has.
                if (stop.stop_requested())
                    return;
                stop_ = std::stop_source{std::nostopstate};
                finish();
            };
            if (!stop.stop_requested())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
        });
}

void BackgroundWork::cancel() {
    std::exchange(stop_, std::stop_source{std::nostopstate}).request_stop();
}

} // namespace zorv::gui
