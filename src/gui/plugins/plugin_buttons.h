#pragma once

#include "app/ops/plugin_results.h"
#include "gui/state/query.h"

#include <QVariantList>

namespace zorv::gui {

/// The entries that plugins add to one menu.
///
///     PluginButtons { id: extras; location: PluginButtons.InstanceMoreOptions; relatedId: root.instanceId }
///     ActionMenu { options: [...own, ...extras.options]; onChosen: value => extras.press(value) ||
///     act(value) }
class PluginButtons : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Location location MEMBER location_ REQUIRED)
    /// The instance or template that the menu belongs to, if any.
    Q_PROPERTY(QString relatedId MEMBER related_id_)
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)

public:
    /// `plugin::DropdownButtonLocation` under names that QML can compare with.
    enum Location {
        AddTemplateOrInstance = static_cast<int>(plugin::DropdownButtonLocation::AddTemplateOrInstance),
        InstanceLaunch = static_cast<int>(plugin::DropdownButtonLocation::InstanceLaunch),
        InstanceUpdate = static_cast<int>(plugin::DropdownButtonLocation::InstanceUpdate),
        InstanceMoreOptions = static_cast<int>(plugin::DropdownButtonLocation::InstanceMoreOptions),
        TemplateMoreOptions = static_cast<int>(plugin::DropdownButtonLocation::TemplateMoreOptions),
    };
    Q_ENUM(Location)

    QVariantList options() const;
    /// Runs the entry's action and opens its popup. False if `value` is not that of one of `options`.
    Q_INVOKABLE bool press(const QVariant& value);

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void run(const plugin::DropdownButton& button);

    Location location_ = AddTemplateOrInstance;
    QString related_id_;
    Query<app::FetchDropdownButtons> buttons_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
