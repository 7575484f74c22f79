#pragma once

#include "app/ops/accounts.h"
#include "app/ops/settings.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// The account that the next launch uses. The empty id stands for none.
class AccountSelectorModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// One { value, label, uuid } for each.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged)
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)

public:
    QVariantList accounts() const;
    QString current() const;
    Q_INVOKABLE void choose(const QString& id);

Q_SIGNALS:
    void accountsChanged();
    void currentChanged();

private:
    void start() override;

    Query<app::FetchAccounts> accounts_{*this, [this] {
                                            Q_EMIT accountsChanged();
                                            Q_EMIT currentChanged();
                                        }};
    Query<app::FetchLauncherData> data_{*this, [this] { Q_EMIT currentChanged(); }};
};

} // namespace zorv::gui
