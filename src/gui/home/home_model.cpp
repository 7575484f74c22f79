/*
 * Builds the cards of the home page from the queried items, filtered by the search and the side,
 * with a card for creating at the end. `rebuild` fills `shown_` and `cards_` in the same order, so
 * the card number given to `press` is also an index into `shown_`. The selection is held in the
 * front state's page state: `press` sets it there, and the change signal leads back to `rebuild`,
 * which marks the selected card.
 */
#include "gui/home/home_model.h"

#include "common/side.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using app::ConfigKind;
using app::ItemInfo;

// An empty search is contained in every id, so it lets all items through.
bool mentions(const ItemInfo& item, const QString& search) {
    return to_qt(item.id).contains(search, Qt::CaseInsensitive) ||
           to_qt(item.name.value_or("")).contains(search, Qt::CaseInsensitive);
}

// Side, loader and version are left out of the map when the item lacks them, while a missing icon
// or source becomes empty text.
QVariantMap card_of(const ItemInfo& item, bool selected, std::span<const Loader> provided) {
    QVariantMap card{{"title", to_qt(item.name.value_or(item.id))},
                     {"itemIcon", to_qt(item.icon.value_or(""))},
                     {"sourcePlugin", to_qt(item.source_plugin.value_or(""))},
                     {"selected", selected}};
    if (item.side)
        card["gameSide"] = to_qt(to_string(*item.side));
    if (item.loader) {
        card["loaderName"] = to_qt(item.loader->display_name());
        // Until the plugins are known, a loader is not called missing.
        card["loaderMissing"] = !provided.empty() && *item.loader != Loader::Vanilla &&
                                std::ranges::find(provided, *item.loader) == provided.end();
    }
    if (item.version)
        card["gameVersion"] = to_qt(item.version->text());
    return card;
}

modal::Config editor_of_new(ConfigKind kind) {
    return {{.creating = true, .kind = kind}};
}

} // namespace

void HomeModel::start() {
    // Connected before the queries are asked, so that no change is missed in between.
    connect(this, &HomeModel::filterChanged, this, &HomeModel::rebuild);
    connect(&front(), &FrontState::pageStateChanged, this, &HomeModel::rebuild);
    items_.ask({});
    loaders_.ask({});
}

QString HomeModel::error() const {
    return items_.error() ? to_qt(items_.error()->report()) : QString{};
}

std::span<const ItemInfo> HomeModel::listed() const {
    const auto items = items_.value();
    if (!items)
        return {};
    return shows_templates_ ? items->templates : items->instances;
}

void HomeModel::press(int card) {
    // The creating card follows the items: with 3 shown, cards 0 to 2 are items and 3 creates. A
    // negative number becomes a huge index and creates as well.
    const auto index = static_cast<std::size_t>(card);
    if (index >= shown_.size())
        add(shows_templates_ ? "template" : "instance");
    else if (is_selected(shown_[index]))
        open(shown_[index]);
    else
        front().set_page_state(shown_[index]);
}

void HomeModel::add(const QString& what) {
    if (what == "import")
        front().set_modal(modal::Transfer{});
    else if (what == "migrate")
        front().set_modal(modal::Migrate{});
    else
        front().set_modal(editor_of_new(what == "template" ? ConfigKind::Template : ConfigKind::Instance));
}

void HomeModel::open(const ItemInfo& item) {
    // An instance has a page of its own, while a template opens in the editor. Other kinds are
    // named by their kind alone, without an id.
    if (item.kind == ConfigKind::Instance)
        front().navigate(route::Instance{item.id});
    else if (item.kind == ConfigKind::Template)
        front().set_modal(modal::Config{{.id = item.id, .kind = item.kind}});
    else
        front().set_modal(modal::Config{{.kind = item.kind}});
}

const ItemInfo* HomeModel::selection() const {
    // Null when the page state holds something other than an item.
    return std::get_if<ItemInfo>(&front().page_state());
}

// The footer must not go on offering an item that has been deleted, or showing its old name.
void HomeModel::follow_selection() {
    // Until the items are known, an absent one does not count as deleted, so the selection stays.
    const auto items = items_.value();
    const auto* selected = selection();
    if (!items || !selected)
        return;
    const auto& list = selected->kind == ConfigKind::Instance ? items->instances : items->templates;
    const auto found = std::ranges::find_if(
        list, [&](const ItemInfo& item) { return item.id == selected->id && item.kind == selected->kind; });
    // Matching by id and kind finds an item whose name has changed; the comparison then replaces
    // the stale copy and leaves an equal one alone.
    if (found == list.end())
        front().set_page_state({});
    else if (*found != *selected)
        front().set_page_state(*found);
}

std::span<const Loader> HomeModel::provided_loaders() const {
    // Held by the query's entry, which lives as long as the query.
    const auto* loaders = loaders_.value().get();
    return loaders ? std::span<const Loader>{*loaders} : std::span<const Loader>{};
}

void HomeModel::rebuild() {
    shown_.clear();
    QList<QVariantMap> cards;
    for (const auto& item : listed()) {
        // An item without a side differs from `Side::Client`, so the client filter hides it too.
        if ((client_only_ && item.side != Side::Client) || !mentions(item, search_))
            continue;
        shown_.push_back(item);
        cards.append(card_of(item, is_selected(item), provided_loaders()));
    }
    // Added after the loop, whatever the filters hide, so the list is never empty.
    cards.append({{"title", "Create new"}, {"creates", true}});
    cards_.assign(std::move(cards));
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_home_model.cpp"
