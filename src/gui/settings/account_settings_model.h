#pragma once

#include "app/ops/accounts.h"
#include "app/ops/plugin_results.h"
#include "gui/state/query.h"
#include "gui/state/row_list.h"

#include <QVariantList>

namespace zorv::gui {

class AccountSettingsModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Each { id, username, uuid, loggedIn }; what is not known is empty.
    Q_PROPERTY(zorv::gui::RowList* accounts READ accounts CONSTANT)
    /// The kinds of account that plugins add, as options.
    Q_PROPERTY(QVariantList pluginKinds READ plugin_kinds NOTIFY changed)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    /// Whether the form for a new account is shown.
    Q_PROPERTY(bool adding MEMBER adding_ NOTIFY addingChanged)

public:
    RowList* accounts() { return &rows_; }
    QVariantList plugin_kinds() const;
    bool is_loading() const { return !accounts_.value() && !accounts_.error(); }
    QString failure() const;

    Q_INVOKABLE QString sanitizedId(const QString& text) const;
    /// Adds the account and makes it the current one, without signing it in.
    Q_INVOKABLE void add(const QString& kind, const QString& id);
    Q_INVOKABLE void logIn(const QString& id) { backend().run(app::LoginAccount{id.toStdString()}); }
    Q_INVOKABLE void logOut(const QString& id) { backend().run(app::LogoutAccount{id.toStdString()}); }
    Q_INVOKABLE void remove(const QString& id) { backend().run(app::DeleteAccount{id.toStdString()}); }

Q_SIGNALS:
    void changed();
    void addingChanged();

private:
    void start() override;
    void rebuild();

    RowList rows_{
        {{"accountId", QString{}}, {"username", QString{}}, {"accountUuid", QString{}}, {"loggedIn", false}}};
    bool adding_ = false;
    Query<app::FetchAccounts> accounts_{*this, [this] { rebuild(); }};
    Query<app::FetchAccountTypes> kinds_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
