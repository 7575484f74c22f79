#pragma once

#include "app/ops/item_changes.h"
#include "gui/state/query.h"

namespace zorv::gui {

class DeletionModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// What the open dialog asks; empty until it is known whether the instance's folder would be kept.
    Q_PROPERTY(QString question READ question NOTIFY changed)

public:
    QString question() const;

    /// Starts the deletion that the open dialog asks about, and closes the dialog.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void changed();

private:
    void start() override;

    Query<app::FetchKeptFolder> kept_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
