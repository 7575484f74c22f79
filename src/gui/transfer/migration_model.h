#pragma once

#include "gui/transfer/format_choice.h"

namespace zorv::gui {

/// The form that takes over another launcher's instances.
class MigrationModel : public zorv::gui::FormatChoice {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList found READ found NOTIFY checked)
    /// Why there are no instances to pick from, or empty.
    Q_PROPERTY(QString notice READ notice NOTIFY checked)
    Q_PROPERTY(bool checking READ is_checking NOTIFY checked)
    Q_PROPERTY(bool failed READ has_failed NOTIFY checked)
    /// A launcher is chosen and has instances to take over.
    Q_PROPERTY(bool canMigrate READ can_migrate NOTIFY checked)
    /// None stands for all.
    Q_PROPERTY(QStringList picked MEMBER picked_ NOTIFY changed)
    Q_PROPERTY(bool link MEMBER link_ NOTIFY changed)

public:
    QStringList found() const;
    QString notice() const;
    bool is_checking() const { return check_.input() && check_.loading(); }
    bool has_failed() const { return !check_.loading() && check_.error(); }
    bool can_migrate() const { return chosen() && check_.input() && !check_.loading() && !found().isEmpty(); }

    Q_INVOKABLE void migrate();

Q_SIGNALS:
    void checked();
    void changed();

private:
    void start() override;
    void check_launcher();

    QStringList picked_;
    bool link_ = false;
    Query<app::CheckMigration> check_{*this, [this] { Q_EMIT checked(); }};
};

} // namespace zorv::gui
