#pragma once

#include "app/ops/packages.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// A package as the player knows it, or as it was requested until its details have come.
class PackageLabelModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString request READ request WRITE set_request NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    /// Empty without one.
    Q_PROPERTY(QString iconAddress READ icon_address NOTIFY changed)

public:
    QString request() const { return request_; }
    void set_request(const QString& request);
    QString name() const;
    QString icon_address() const;

Q_SIGNALS:
    void changed();

private:
    QString request_;
    Query<app::FetchPackageDetails> details_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
