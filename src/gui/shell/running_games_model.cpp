/*
 * Joins the running games with the known items to give each game its icon. Either query's answer
 * rebuilds the whole list, so the order in which they arrive does not matter.
 */
#include "gui/shell/running_games_model.h"

#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {

void RunningGamesModel::start() {
    running_.ask({});
    items_.ask({});
}

void RunningGamesModel::rebuild() {
    QVariantList games;
    if (const auto running = running_.value())
        for (const auto& game : *running)
            games.append(QVariantMap{{"instanceId", to_qt(game.instance_id)},
                                     {"icon", to_qt(icon_of(game.instance_id))}});
    // Stores the new list and compares it with the old one, so that an answer that alters nothing
    // shown emits no signal.
    if (std::exchange(games_, games) != games)
        Q_EMIT changed();
}

std::string RunningGamesModel::icon_of(const std::string& instance_id) const {
    const auto items = items_.value();
    if (!items)
        return {};
    const auto item = std::ranges::find(items->instances, instance_id, &app::ItemInfo::id);
    return item == items->instances.end() ? "" : item->icon.value_or("");
}

} // namespace zorv::gui

#include "moc_running_games_model.cpp"
