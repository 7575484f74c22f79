#include "gui/shell/account_selector_model.h"

#include "gui/qt_text.h"

namespace zorv::gui {

void AccountSelectorModel::start() {
    accounts_.ask({});
    data_.ask({});
}

QVariantList AccountSelectorModel::accounts() const {
    QVariantList rows;
    if (const auto accounts = accounts_.value())
        for (const auto& account : *accounts)
            rows.append(QVariantMap{{"value", to_qt(account.id)},
                                    {"label", to_qt(account.username.value_or(account.id))},
                                    {"uuid", to_qt(account.uuid.value_or(""))}});
    return rows;
}

QString AccountSelectorModel::current() const {
    // Until the accounts are known, any id would show as an unknown one.
    const auto data = data_.value();
    const auto accounts = accounts_.value();
    if (!data || !accounts)
        return {};
    // The one that Play takes: the player's choice while it exists, else the configuration's default.
    const auto& chosen = data->current_account;
    if (chosen && std::ranges::any_of(*accounts, [&](const auto& account) { return account.id == *chosen; }))
        return to_qt(*chosen);
    const auto fallback = std::ranges::find_if(*accounts, &app::AccountInfo::is_default);
    return fallback == accounts->end() ? QString{} : to_qt(fallback->id);
}

void AccountSelectorModel::choose(const QString& id) {
    const auto account = id.isEmpty() ? std::nullopt : std::optional{id.toStdString()};
    backend().run(
        app::ChangeLauncherData{[account](app::LauncherData& data) { data.current_account = account; }});
}

} // namespace zorv::gui

#include "moc_account_selector_model.cpp"
