#pragma once

#include "app/ops/plugin_results.h"
#include "app/ops/versions.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// The loaders and game versions by which a search can be narrowed, as options for a select.
class PackageFiltersModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList loaderOptions READ loader_options NOTIFY changed)
    Q_PROPERTY(bool loadingLoaders READ is_loading_loaders NOTIFY changed)
    /// Newest first.
    Q_PROPERTY(QVariantList versionOptions READ version_options NOTIFY changed)
    Q_PROPERTY(bool loadingVersions READ is_loading_versions NOTIFY changed)

public:
    QVariantList loader_options() const;
    bool is_loading_loaders() const { return loaders_.loading() && !loaders_.value(); }
    QVariantList version_options() const;
    bool is_loading_versions() const { return versions_.loading() && !versions_.value(); }

Q_SIGNALS:
    void changed();

private:
    void start() override;

    Query<app::FetchSupportedLoaders> loaders_{*this, [this] { Q_EMIT changed(); }};
    Query<app::FetchMinecraftVersions> versions_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
