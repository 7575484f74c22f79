/*
 * Lists the accounts, offers the account kinds that plugins add, and handles the form for a new
 * account. start() sends two independent queries: the accounts' answer rebuilds the rows, while
 * the kinds are read from their query on demand. Until the accounts' query has a value or an
 * error, the model counts as loading.
 */
#include "gui/settings/account_settings_model.h"

#include "common/identifier.h"
#include "config/ids.h"
#include "gui/failure_text.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {

void AccountSettingsModel::start() {
    accounts_.ask({});
    kinds_.ask({});
}

// Only a Microsoft account can be shown as signed out, namely while it has no username; other
// kinds count as signed in even without one.
void AccountSettingsModel::rebuild() {
    QList<QVariantMap> rows;
    if (const auto accounts = accounts_.value())
        for (const auto& account : *accounts)
            rows.append(QVariantMap{{"accountId", to_qt(account.id)},
                                    {"username", to_qt(account.username.value_or(""))},
                                    {"accountUuid", to_qt(account.uuid.value_or(""))},
                                    {"loggedIn", !account.is_microsoft() || account.username.has_value()}});
    rows_.assign(std::move(rows));
    // Also sent when the query failed, as loading and failure depend on it too.
    Q_EMIT changed();
}

QVariantList AccountSettingsModel::plugin_kinds() const {
    QVariantList options;
    if (const auto kinds = kinds_.value())
        for (const auto& kind : *kinds)
            options.append(
                QVariantMap{{"value", to_qt(kind.id)}, {"label", to_qt(kind.name)}, {"icon", "star"}});
    return options;
}

// Covers the accounts only; if the kinds cannot be fetched, their options just stay empty.
QString AccountSettingsModel::failure() const {
    return accounts_.error() ? shown_failure(*accounts_.error()) : QString{};
}

QString AccountSettingsModel::sanitizedId(const QString& text) const {
    return to_qt(config::sanitize_id(text.toStdString()));
}

void AccountSettingsModel::add(const QString& kind, const QString& id) {
    // Nothing is sent for an empty id, and the form stays as it was.
    if (id.isEmpty())
        return front().push_toast(Toast::said(ToastKind::Error, saying(window_msg::IdMustBeSet)));

    // Not signed in: the player does that with the row's Log in.
    const app::CreateAccount account{id.toStdString(), kind.toStdString()};
    // The account is not moved from, because its id is still checked below. That check decides
    // only about the form: an invalid id is sent as well.
    backend().run(account);

    // An id that is going to be refused stays in the form, to be corrected.
    adding_ = !is_valid_identifier(account.id);
    Q_EMIT addingChanged();
}

} // namespace zorv::gui

#include "moc_account_settings_model.cpp"
