/*
 * Presents the plugin popup held by the front state's open modal and carries out its buttons.
 * start() takes the popup and hands its controls to the nested controls model. After that, press()
 * either runs a button's action with the current control values or closes the dialog, and an
 * action that yields a value closes it too.
 */
#include "gui/plugins/custom_popup_model.h"

#include "app/ops/plugin_results.h"
#include "gui/qt_text.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"

namespace zorv::gui {

void CustomPopupModel::start() {
    // std::get throws if the open modal is of another kind, so start this model only while a
    // custom popup is open.
    popup_ = std::get<modal::CustomPopup>(front().modal()).popup;
    controls_.set_controls(popup_->controls, std::nullopt);
    Q_EMIT changed();
}

QString CustomPopupModel::title() const {
    return to_qt(popup_->title);
}

QString CustomPopupModel::icon_name() const {
    return to_qt(popup_->title_icon);
}

QVariantList CustomPopupModel::buttons() const {
    QVariantList rows;
    for (const auto& button : popup_->buttons)
        rows.append(QVariantMap{
            {"title", to_qt(button.title)}, {"icon", to_qt(button.icon)}, {"active", button.active}});
    return rows;
}

void CustomPopupModel::press(int index) {
    // A negative index turns into a huge one in the cast, so at() throws for it as for one past
    // the end.
    const auto& button = popup_->buttons.at(static_cast<std::size_t>(index));
    if (button.action)
        run_action(*button.action);
    else if (button.closes)
        close();
}

void CustomPopupModel::run_action(const std::string& id) {
    plugin::CustomActionArg action{.id = id};
    for (const auto& [key, value] : *controls_.settings().as<json::Object>())
        action.control_state[key] = value;
    backend().run(app::RunCustomAction{popup_->plugin, std::move(action)}, this, [this](const auto& outcome) {
        if (outcome.value)
            close();
    });
}

void CustomPopupModel::close() {
    // An action may finish after another dialog has replaced this one, so only a modal that holds
    // the same popup object is closed.
    const auto* open = std::get_if<modal::CustomPopup>(&front().modal());
    if (open && open->popup == popup_)
        front().closeModal();
}

} // namespace zorv::gui

#include "moc_custom_popup_model.cpp"
