/*
 * Ties a view model to its shell, through which it reaches the back end and the front state.
 */
#include "gui/state/view_model.h"

#include "gui/shell/shell.h"

namespace zorv::gui {

Backend& ViewModel::backend() const {
    return shell().backend();
}

FrontState& ViewModel::front() const {
    return shell().front();
}

Shell& ViewModel::shell() const {
    Q_ASSERT_X(shell_, "ViewModel", "used before it was started");
    return *shell_;
}

void ViewModel::start_in(Shell& shell, const QVariantMap& properties) {
    // Set before the properties, whose setters may already need the shell; `start` then finds them
    // all set.
    shell_ = &shell;
    for (const auto& [name, value] : properties.asKeyValueRange())
        setProperty(name.toUtf8(), value);
    start();
}

void ViewModel::classBegin() {
    shell_ = &Shell::of(*qmlEngine(this));
}

} // namespace zorv::gui

#include "moc_view_model.cpp"
