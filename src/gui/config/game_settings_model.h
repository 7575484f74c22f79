/*
 * Declares the view model through which QML reads and changes the game settings of a draft.
 * Settings follow the draft and share the `changed` signal, while the option lists follow the
 * queries and have signals of their own.
 */
#pragma once

#include "app/ops/plugin_results.h"
#include "app/ops/versions.h"
#include "gui/config/editor_tab.h"

namespace zorv::gui {

/// Which game an instance or template is for. Settings are given by `show_setting`.
class GameSettingsModel : public zorv::gui::EditorTab {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorv::gui::ShownSetting side READ side NOTIFY changed)
    Q_PROPERTY(zorv::gui::ShownSetting version READ version NOTIFY changed)
    Q_PROPERTY(bool hasLoader READ has_loader NOTIFY changed)
    Q_PROPERTY(zorv::gui::ShownSetting loader READ loader NOTIFY changed)
    Q_PROPERTY(zorv::gui::ShownSetting loaderVersion READ loader_version NOTIFY changed)
    Q_PROPERTY(zorv::gui::ShownSetting datapackFolder READ datapack_folder NOTIFY changed)
    Q_PROPERTY(bool includeSnapshots READ includes_snapshots NOTIFY versionOptionsChanged)
    Q_PROPERTY(QVariantList versionOptions READ version_options NOTIFY versionOptionsChanged)
    Q_PROPERTY(QVariantList loaderOptions READ loader_options NOTIFY loaderOptionsChanged)
    Q_PROPERTY(QVariantList loaderVersionOptions READ loader_version_options NOTIFY loaderOptionsChanged)

public:
    // For each of the setters that take a text, an empty one unsets the setting.
    Q_INVOKABLE void setSide(const QString& side);
    Q_INVOKABLE void setVersion(const QString& version);
    Q_INVOKABLE void toggleSnapshots();
    // Also drops the loader's version, unless the loader stays the same.
    Q_INVOKABLE void setLoader(const QString& id);
    // Does nothing while the draft itself sets no loader.
    Q_INVOKABLE void setLoaderVersion(const QString& version);
    Q_INVOKABLE void setDatapackFolder(const QString& folder);

Q_SIGNALS:
    // Sent for the fetched and for the installed versions, since both go into one list.
    void versionOptionsChanged();
    // Shared by the loaders and their versions, so an answer to either makes QML read both lists
    // again.
    void loaderOptionsChanged();

private:
    void follow_draft() override;

    ShownSetting side() const;
    ShownSetting version() const;
    bool has_loader() const;
    ShownSetting loader() const;
    ShownSetting loader_version() const;
    ShownSetting datapack_folder() const;
    bool includes_snapshots() const { return include_snapshots_; }
    QVariantList version_options() const;
    QVariantList loader_options() const;
    QVariantList loader_version_options() const;

    // Belongs to this view and not to the draft, so toggling it leaves no unsaved change.
    bool include_snapshots_ = false;
    Query<app::FetchMinecraftVersions> versions_{*this, [this] { Q_EMIT versionOptionsChanged(); }};
    Query<app::FetchInstalledVersions> installed_{*this, [this] { Q_EMIT versionOptionsChanged(); }};
    Query<app::FetchSupportedLoaders> loaders_{*this, [this] { Q_EMIT loaderOptionsChanged(); }};
    // Asked only while both a loader and a game version are known.
    Query<app::FetchLoaderVersions> loader_versions_{*this, [this] { Q_EMIT loaderOptionsChanged(); }};
};

} // namespace zorv::gui
