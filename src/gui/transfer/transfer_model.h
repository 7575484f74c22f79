#pragma once

#include "gui/transfer/format_choice.h"

namespace zorv::gui {

/// The form that imports or exports an instance.
class TransferModel : public zorv::gui::FormatChoice {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool exporting MEMBER exporting_ REQUIRED)
    /// The instance to export.
    Q_PROPERTY(QString instanceId MEMBER instance_id_)
    Q_PROPERTY(QString file MEMBER file_ NOTIFY changed)
    /// Whatever is written becomes a valid id.
    Q_PROPERTY(QString newId READ new_id WRITE set_new_id NOTIFY changed)
    Q_PROPERTY(bool needsSide READ needs_side NOTIFY changed)

public:
    QString new_id() const { return new_id_; }
    void set_new_id(const QString& text);
    bool needs_side() const { return !exporting_ && chosen() && chosen()->needs_import_side; }

    /// Starts the transfer and closes the dialog, or says what is missing.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void changed();

private:
    void start() override;

    bool exporting_ = false;
    QString instance_id_;
    QString file_;
    QString new_id_;
};

} // namespace zorv::gui
