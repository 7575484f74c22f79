/*
 * Follows the Java preparations under way, whoever started them, and starts one for the required
 * version on request. Task events add and remove run ids in a set, and the form counts as
 * preparing while that set is not empty.
 */
#include "gui/versions/java_runtime_model.h"

#include "app/ops/one_click.h"

namespace zorv::gui {

using app::event::TaskFinished;
using app::event::TaskStarted;

void JavaRuntimeModel::start() {
    backend().on<TaskStarted>(this, [this](const TaskStarted& task) {
        // The insertion fails for a run that `prepare` has already entered, so `changed` is not
        // sent twice for it.
        if (task.kind.type == app::TaskKind::EnsureJava && preparations_.insert(task.run).second)
            Q_EMIT changed();
    });
    backend().on<TaskFinished>(this, [this](const TaskFinished& task) {
        if (preparations_.erase(task.run) > 0)
            Q_EMIT changed();
    });
    required_.ask({});
}

int JavaRuntimeModel::major_version() const {
    const auto required = required_.value();
    return required ? required->value_or(0) : 0;
}

void JavaRuntimeModel::prepare() {
    if (major_version() == 0 || is_preparing())
        return;
    request_ = backend().run(app::EnsureJava{static_cast<std::uint16_t>(major_version())});
    // Entered without waiting for the start event, so that a second call is turned away at once.
    preparations_.insert(request_);
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_java_runtime_model.cpp"
