/*
 * Fetches the details of one package and exposes them as a card for QML.
 */
#pragma once

#include "app/ops/packages.h"
#include "gui/state/query.h"

namespace zorv::gui {

class PackageCardModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString request MEMBER request_ REQUIRED)
    /// As `package_card` gives it; undefined until the details have come.
    Q_PROPERTY(QVariant card READ card NOTIFY changed)

public:
    QVariant card() const { return card_; }

Q_SIGNALS:
    void changed();

private:
    // Reads request_ once, at the start; assigning the property later does not by itself ask
    // again, nor does it emit a signal.
    void start() override { details_.ask({PkgRequest::parse(request_.toStdString())}); }
    void take_details();

    QString request_;
    QVariant card_;
    Query<app::FetchPackageDetails> details_{*this, [this] { take_details(); }};
};

} // namespace zorv::gui
