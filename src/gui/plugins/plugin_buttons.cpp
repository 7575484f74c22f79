/*
 * Fetches the buttons that plugins add at one menu location, offers them as menu options, and runs
 * the chosen one. Options are known by their position in the fetched list, so options() and
 * press() must number them in the same way.
 */
#include "gui/plugins/plugin_buttons.h"

#include "gui/qt_text.h"
#include "gui/state/front_state.h"

namespace zorv::gui {
namespace {

// The third button, at index 2, gets "plugin:2". The prefix keeps these values apart from the
// menu's own.
QString option_value(std::size_t index) {
    return QString{"plugin:%1"}.arg(index);
}

} // namespace

void PluginButtons::start() {
    buttons_.ask({static_cast<plugin::DropdownButtonLocation>(location_)});
}

QVariantList PluginButtons::options() const {
    QVariantList options;
    if (const auto buttons = buttons_.value())
        for (std::size_t index = 0; const auto& button : *buttons)
            options.append(QVariantMap{{"value", option_value(index++)},
                                       {"label", to_qt(button.text)},
                                       {"icon", to_qt(button.icon)},
                                       {"tip", to_qt(button.tip.value_or(""))}});
    return options;
}

bool PluginButtons::press(const QVariant& value) {
    const auto buttons = buttons_.value();
    // No match, or no list yet, gives false, which lets the caller try the value as one of its own
    // entries.
    for (std::size_t index = 0; buttons && index < buttons->size(); ++index) {
        if (value.toString() == option_value(index)) {
            run((*buttons)[index]);
            return true;
        }
    }
    return false;
}

void PluginButtons::run(const plugin::DropdownButton& button) {
    const auto related = related_id_.isEmpty() ? std::nullopt : std::optional{related_id_.toStdString()};
    // Action and popup do not exclude each other: a button that has both starts its action and
    // then asks for its popup.
    if (button.action)
        backend().run(app::RunCustomAction{button.plugin, {.id = *button.action, .related_id = related}});
    if (!button.popup)
        return;
    // The popup opens even if the menu has gone by then.
    backend().run(app::OpenCustomPopup{button.plugin, *button.popup, related},
                  &front(),
                  [&front = front()](const auto& outcome) {
                      // Without a value there is no popup to show, and the current modal stays as
                      // it is.
                      if (outcome.value)
                          front.set_modal(modal::CustomPopup{outcome.value});
                  });
}

} // namespace zorv::gui

#include "moc_plugin_buttons.cpp"
