#pragma once

#include "gui/config/config_editor.h"

#include <QPointer>

namespace zorv::gui {

/// The base of the view models that show and change a part of a `ConfigEditor`'s draft.
class EditorTab : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(zorv::gui::ConfigEditor* editor MEMBER editor_ NOTIFY changed)

Q_SIGNALS:
    void changed();

protected:
    void start() override;
    /// Called at the start and after each change of the draft, before `changed` is emitted.
    virtual void follow_draft() = 0;

    ConfigEditor& editor() const { return *editor_; }
    /// An empty one until the editor is set, since QML may read properties before that.
    const ConfigDraft& draft() const;

private:
    QPointer<ConfigEditor> editor_;
};

/// An entry for a `Select` or `Tabs`; see Options.qml.
QVariantMap make_option(const QVariant& value, const QString& label, const QString& icon = {},
                        const QString& tip = {});
QVariantMap inherit_option();

/// What an input shows of a setting: its value, or while that is unset the inherited one, or neither. An
/// absent one is undefined in QML.
struct ShownSetting {
    Q_GADGET
    QML_VALUE_TYPE(shownSetting)
    Q_PROPERTY(QVariant value MEMBER value)
    Q_PROPERTY(QVariant inherited MEMBER inherited)

public:
    QVariant value{};
    QVariant inherited{};
};

ShownSetting show_setting(const std::optional<std::string>& value,
                          const std::optional<std::string>& inherited);

/// An input's text as a setting, which the empty text unsets.
std::optional<std::string> to_setting(const QString& text);

} // namespace zorv::gui
