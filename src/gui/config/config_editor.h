#pragma once

#include "gui/config/config_draft.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// Loads the configuration of an instance or template, holds it while the tabs edit it, and saves it.
class ConfigEditor : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// An `app::ConfigTarget`. Set this or `instanceId`, once.
    Q_PROPERTY(QVariant target READ target WRITE set_target NOTIFY changed)
    Q_PROPERTY(QString instanceId READ instance_id WRITE set_instance_id NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool creating READ is_creating NOTIFY changed)
    Q_PROPERTY(bool isInstance READ is_instance NOTIFY changed)
    Q_PROPERTY(bool isBaseTemplate READ is_base_template NOTIFY changed)
    Q_PROPERTY(bool loaded READ is_loaded NOTIFY changed)
    /// Why it could not be loaded.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool unsaved READ has_changes NOTIFY changed)
    Q_PROPERTY(bool saving READ is_saving NOTIFY changed)

public:
    const ConfigDraft& draft() const { return draft_; }
    void edit(const std::function<void(ConfigDraft&)>& change);
    /// The stored configuration with all that it inherits.
    const config::TemplateConfig& resolved() const { return resolved_; }

    bool is_loaded() const { return loaded_; }
    bool is_loading() const { return !loaded_ && failure_.isEmpty(); }
    bool has_changes() const { return is_creating() || draft_.config != stored_; }
    bool is_saving() const { return saves_under_way_ > 0; }

    /// Whether saving has started. If not, a toast says why. A save that fails keeps the edits.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void changed();
    /// A save has succeeded.
    void saved();

protected:
    void start() override;

private:
    QVariant target() const { return QVariant::fromValue(draft_.target); }
    void set_target(const QVariant& target) { draft_.target = target.value<app::ConfigTarget>(); }
    QString instance_id() const;
    void set_instance_id(const QString& id) { draft_.target = {.id = id.toStdString()}; }
    QString title() const;
    bool is_creating() const { return draft_.target.creating; }
    bool is_instance() const { return draft_.is_instance(); }
    bool is_base_template() const { return draft_.is_base_template(); }
    QString failure() const { return loaded_ ? QString{} : failure_; }

    void take_configuration();
    void follow_parents();
    void take_parents();

    ConfigDraft draft_;
    config::TemplateConfig stored_;
    config::TemplateConfig resolved_;
    bool asked_ = false;
    bool loaded_ = false;
    QString failure_;
    int saves_under_way_ = 0;
    Query<app::FetchInstanceOrTemplateConfig> configuration_{*this, [this] { take_configuration(); }};
    Query<app::FetchParentConfigs> parents_{*this, [this] { take_parents(); }};
};

} // namespace zorv::gui
