#pragma once

#include "pkg/declarative.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// The releases of a package, in the package's own order.
class PackageVersionList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using Versions = std::vector<pkg::DeclarativeAddonVersion>;

    enum Role { Name = Qt::UserRole, Stable, MinecraftVersions, Loaders, Manual, ContentVersion };

    /// Null for none.
    void show(std::shared_ptr<const Versions> versions);

    /// What the first stable release is called, if there is one.
    std::optional<std::string> latest_stable() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::shared_ptr<const Versions> versions_ = std::make_shared<Versions>();
};

} // namespace zorv::gui
