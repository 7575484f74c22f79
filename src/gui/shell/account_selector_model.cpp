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
    return data && accounts_.value() ? to_qt(data->current_account.value_or("")) : QString{};
}

void AccountSelectorModel::choose(const QString& id) {
    const auto account = id.isEmpty() ? std::nullopt : std::optional{id.toStdString()};
    backend().run(
        app::ChangeLauncherData{[account](app::LauncherData& data) { data.current_account = account; }});
}

} // namespace zorv::gui

#include "moc_account_selector_model.cpp"
