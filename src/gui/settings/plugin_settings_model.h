#pragma once

#include "app/ops/plugins.h"
#include "gui/state/query.h"
#include "gui/state/row_list.h"

#include <QVariantList>

#include <set>

namespace zorv::gui {

/// The installed plugins, or the verified ones that are not installed yet.
class PluginSettingsModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsAvailable READ shows_available WRITE set_shows_available NOTIFY changed)
    /// Each { id, title, description, documentation, status, official, disabled, busy, version, versions },
    /// where `versions` are the options to choose from.
    Q_PROPERTY(zorv::gui::RowList* plugins READ plugins CONSTANT)
    Q_PROPERTY(bool loading MEMBER loading_ NOTIFY changed)
    Q_PROPERTY(QString failure MEMBER failure_ NOTIFY changed)
    /// Whether nothing is available because no plugin is listed at all, installed or not.
    Q_PROPERTY(bool withoutRegistry READ is_without_registry NOTIFY changed)

public:
    RowList* plugins() { return &rows_; }
    bool shows_available() const { return shows_available_; }
    void set_shows_available(bool shown);
    bool is_without_registry() const {
        return shows_available_ && remote_.value() && remote_.value()->empty();
    }

    /// Each costs a request to GitHub, so a plugin's versions are fetched only once somebody looks for them.
    Q_INVOKABLE void requestVersions(const QString& id);
    /// The newest, without a `version`.
    Q_INVOKABLE void install(const QString& id, const QString& version = {});
    Q_INVOKABLE void enable(const QString& id);
    Q_INVOKABLE void disable(const QString& id);
    Q_INVOKABLE void uninstall(const QString& id);

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void rebuild();
    bool is_installed(const std::string& id) const;
    QVariantMap row_of(const app::PluginInfo& plugin) const;
    QVariantList version_options(const app::PluginInfo& plugin) const;
    template <app::Operation Op>
    void change(Op operation);

    bool shows_available_ = false;
    RowList rows_;
    bool loading_ = true;
    QString failure_;
    /// The plugins that a change is under way for.
    std::set<std::string> busy_;
    std::map<std::string, Query<app::FetchPluginVersions>> versions_;
    Query<app::FetchLocalPlugins> local_{*this, [this] { rebuild(); }};
    Query<app::FetchRemotePlugins> remote_{*this, [this] { rebuild(); }};
};

} // namespace zorv::gui
