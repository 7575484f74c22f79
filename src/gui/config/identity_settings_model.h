#pragma once

#include "app/ops/plugins.h"
#include "gui/config/editor_tab.h"

namespace zorv::gui {

/// What an instance or template is called, and where it comes from. Settings are given by `show_setting`.
class IdentitySettingsModel : public zorv::gui::EditorTab {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorv::gui::ShownSetting icon READ icon NOTIFY changed)
    Q_PROPERTY(zorv::gui::ShownSetting name READ name NOTIFY changed)
    Q_PROPERTY(QString itemId READ item_id NOTIFY changed)
    Q_PROPERTY(QStringList parents READ parents NOTIFY changed)
    Q_PROPERTY(zorv::gui::ShownSetting sourcePlugin READ source_plugin NOTIFY changed)
    Q_PROPERTY(QVariantList parentOptions READ parent_options NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList pluginOptions READ plugin_options NOTIFY optionsChanged)

public:
    Q_INVOKABLE void setIcon(const QString& icon);
    /// The id of a new item follows its name until an id is typed.
    Q_INVOKABLE void setName(const QString& name);
    Q_INVOKABLE void setItemId(const QString& id);
    Q_INVOKABLE void setParents(const QStringList& ids);
    Q_INVOKABLE void setSourcePlugin(const QString& id);

Q_SIGNALS:
    void optionsChanged();

private:
    void follow_draft() override;

    ShownSetting icon() const;
    ShownSetting name() const;
    QString item_id() const;
    QStringList parents() const;
    ShownSetting source_plugin() const;
    QVariantList parent_options() const;
    QVariantList plugin_options() const;

    bool id_typed_ = false;
    Query<app::FetchItems> items_{*this, [this] { Q_EMIT optionsChanged(); }};
    Query<app::FetchConfigCreationPlugins> plugins_{*this, [this] { Q_EMIT optionsChanged(); }};
};

} // namespace zorv::gui
