/*
 * Keeps a tab in step with its editor's draft and supplies the helpers that put settings and
 * options into the form QML reads.
 */
#include "gui/config/editor_tab.h"

#include "gui/qt_text.h"

namespace zorv::gui {

// The editor must be set by now. The same steps run once at the start and then on each change, so
// subclasses need no separate first load.
void EditorTab::start() {
    const auto follow = [this] {
        follow_draft();
        Q_EMIT changed();
    };
    connect(editor_, &ConfigEditor::changed, this, follow);
    follow();
}

const ConfigDraft& EditorTab::draft() const {
    static const ConfigDraft none;
    return editor_ ? editor_->draft() : none;
}

QVariantMap make_option(const QVariant& value, const QString& label, const QString& icon,
                        const QString& tip) {
    return {{"value", value}, {"label", label}, {"icon", icon}, {"tip", tip}};
}

// Its value is an invalid `QVariant`, which matches the absent value of an unset `ShownSetting`.
QVariantMap inherit_option() {
    return make_option({}, "Inherit", "diagram");
}

ShownSetting show_setting(const std::optional<std::string>& value,
                          const std::optional<std::string>& inherited) {
    if (value)
        return {.value = to_qt(*value)};
    if (inherited)
        return {.inherited = to_qt(*inherited)};
    return {};
}

std::optional<std::string> to_setting(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional{text.toStdString()};
}

} // namespace zorv::gui

#include "moc_editor_tab.cpp"
