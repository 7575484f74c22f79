#pragma once

#include "app/ops/items.h"
#include "app/ops/launch.h"
#include "app/ops/plugin_results.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// What the head of an instance's page shows and offers.
class InstancePageModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString instanceId MEMBER id_ NOTIFY changed REQUIRED)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(bool editable READ is_editable NOTIFY changed)
    Q_PROPERTY(bool deletable READ is_deletable NOTIFY changed)
    Q_PROPERTY(bool running READ is_running NOTIFY changed)
    /// The name of the instance's loader when no plugin provides it, and the game starts without it.
    Q_PROPERTY(QString missingLoader READ missing_loader NOTIFY changed)
    /// Why there is no configuration to show, if there is none.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    QString name() const;
    QString icon() const;
    bool is_editable() const { return settings_.is_editable || !settings_.source_plugin; }
    bool is_deletable() const { return settings_.is_deletable || !settings_.source_plugin; }
    bool is_running() const { return running_.value() && *running_.value(); }
    QString error() const;
    QString missing_loader() const;

    Q_INVOKABLE void launch();
    Q_INVOKABLE void kill();
    Q_INVOKABLE void update();
    Q_INVOKABLE void configure();
    /// One of "export", "folder" and "delete".
    Q_INVOKABLE void act(const QString& action);

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void take_settings();
    std::string id() const { return id_.toStdString(); }

    QString id_;
    config::InstanceConfig settings_;
    Query<app::FetchInstanceConfig> config_{*this, [this] { take_settings(); }};
    Query<app::FetchInstanceRunState> running_{*this, [this] { Q_EMIT changed(); }};
    Query<app::FetchSupportedLoaders> loaders_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
