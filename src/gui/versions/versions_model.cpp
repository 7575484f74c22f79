/*
 * Joins the catalogue index, the install statuses and the provided loaders with the player's
 * filter, and hands QML one page of cells. A query's callback, a finished install and a changed
 * filter all end in select(), which rebuilds the list of entry pointers and emits cellsChanged;
 * cells() then works out each card's state as it is read. Installs under way are kept by run id,
 * noted both by act() and by the backend's task events, and outweigh the fetched statuses.
 */
#include "gui/versions/versions_model.h"

#include "app/ops/launch.h"
#include "app/ops/one_click.h"
#include "gui/failure_text.h"
#include "gui/loader_ids.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using app::VersionCatalogEntry;
using app::VersionStatus;
using app::event::TaskFinished;
using app::event::TaskStarted;

// Covers only what a status alone can tell: cell_for() decides the other three stages before it
// gets here.
VersionsModel::Stage stage_of(VersionStatus status) {
    return status == VersionStatus::Installed     ? VersionsModel::Installed
           : status == VersionStatus::NeedsRepair ? VersionsModel::Damaged
                                                  : VersionsModel::Missing;
}

} // namespace

void VersionsModel::start() {
    follow_installs();
    index_.ask({});
    statuses_.ask({});
    loaders_.ask({});
}

void VersionsModel::follow_installs() {
    backend().on<TaskStarted>(this, [this](const TaskStarted& task) {
        if (task.kind.type == app::TaskKind::OneClickInstall) {
            // Catches installs that act() did not begin too. For one that it did, the same run id
            // overwrites its note instead of adding a second.
            installs_[task.run] = {task.kind.subject};
            Q_EMIT cellsChanged();
        }
    });
    backend().on<TaskFinished>(this, [this](const TaskFinished& task) {
        if (const auto install = installs_.find(task.run); install != installs_.end()) {
            install->second.ended = true;
            select();
        }
    });
}

QString VersionsModel::search() const {
    return to_qt(filter_.search);
}

void VersionsModel::set_search(const QString& text) {
    change_filter(&VersionFilter::search, text.toStdString());
}

QStringList VersionsModel::types() const {
    return to_qt_list(filter_.types);
}

void VersionsModel::set_types(const QStringList& types) {
    change_filter(&VersionFilter::types, from_qt_list(types));
}

QStringList VersionsModel::loaders() const {
    return to_loader_ids(filter_.loaders);
}

void VersionsModel::set_loaders(const QStringList& ids) {
    change_filter(&VersionFilter::loaders, from_loader_ids(ids));
}

void VersionsModel::set_installed(Installation filter) {
    change_filter(&VersionFilter::installed, static_cast<InstalledFilter>(filter));
}

void VersionsModel::set_sort(Order order) {
    change_filter(&VersionFilter::sort, static_cast<VersionSort>(order));
}

bool VersionsModel::is_narrowed() const {
    // The order is copied along with the search, so neither counts as narrowing, while a field
    // newly added to the filter would.
    return filter_ != VersionFilter{.search = filter_.search, .sort = filter_.sort};
}

void VersionsModel::resetFilters() {
    // Clears the search as well, and skips the comparison in change_filter(), so the page returns
    // to the first even if nothing was set.
    apply({.sort = filter_.sort});
}

template <class Value>
void VersionsModel::change_filter(Value VersionFilter::*part, Value value) {
    auto filter = filter_;
    filter.*part = std::move(value);
    // Setting the value that is already there must not throw the player back to the first page or
    // emit signals.
    if (filter != filter_)
        apply(std::move(filter));
}

void VersionsModel::apply(VersionFilter filter) {
    filter_ = std::move(filter);
    page_ = 0;
    Q_EMIT filterChanged();
    select();
}

void VersionsModel::select() {
    // While the statuses are being fetched again, the old ones may still call the version missing,
    // so ended installs stay; the select() that follows the fetch drops them.
    if (!statuses_.loading())
        std::erase_if(installs_, [](const auto& install) { return install.second.ended; });
    // The selection points into this index, so the two are replaced together. Without an index the
    // list stays empty; without statuses it is still filled, from an empty map.
    selected_from_ = index_.value();
    selection_.clear();
    if (const auto statuses = statuses_.value(); selected_from_)
        selection_ =
            selected_from_->select(filter_, statuses ? *statuses : VersionStatuses{}, provided_loaders());
    Q_EMIT cellsChanged();
}

void VersionsModel::set_page(int page) {
    // Only the lower bound is applied here. page() caps the number on reading: with two pages, 5
    // reads as 1, yet 5 is kept and counts again if the list grows.
    page_ = std::max(0, page);
    Q_EMIT cellsChanged();
}

int VersionsModel::page_count() const {
    // Rounds up: 18 entries give 35 / 18 = 1 page and 19 give 36 / 18 = 2. An empty list still has
    // one page, which keeps page() from becoming -1.
    return std::max(1, (static_cast<int>(selection_.size()) + page_size() - 1) / page_size());
}

bool VersionsModel::is_loading() const {
    return (index_.loading() && !index_.value()) || (statuses_.loading() && !statuses_.value()) ||
           (loaders_.loading() && !loaders_.value());
}

QString VersionsModel::failure() const {
    return index_.error() ? shown_failure(*index_.error()) : QString{};
}

QVariantList VersionsModel::cells() const {
    QVariantList cells;
    // With 40 matches, the third page holds entries 36 to 39 and then 14 blank cells.
    for (int cell = 0; cell < page_size(); ++cell) {
        const auto* entry = entry_in(cell);
        cells.append(QVariant::fromValue(entry ? cell_for(*entry) : VersionCell{}));
    }
    return cells;
}

void VersionsModel::act(int cell) {
    const auto* entry = entry_in(cell);
    if (entry == nullptr || is_installing(*entry))
        return;
    // Comes before the launch below, which would start such a variant as plain Minecraft.
    if (needs_plugin(*entry, provided_loaders())) {
        front().set_modal(modal::Settings{"plugins"});
        return;
    }
    // A damaged version falls through to the install, which repairs it. So does a variant whose
    // base is not installed: its base is installed now, and its loader by a later launch.
    if (status(*entry) == VersionStatus::Installed || is_loader_missing(*entry)) {
        backend().run(app::LaunchVersion{entry->name});
        return;
    }
    // Noted before the task announces itself, or a double click would start two.
    const auto version = entry->base_version.value_or(entry->name);
    installs_[backend().run(app::OneClickInstallVersion{version})] = {version};
    Q_EMIT cellsChanged();
}

const VersionCatalogEntry* VersionsModel::entry_in(int cell) const {
    // Cell 2 of the second page is position 1 * 18 + 2 = 20; a blank cell lies past the end and
    // gives null.
    const auto position = page() * page_size() + cell;
    return position >= 0 && static_cast<std::size_t>(position) < selection_.size()
               ? selection_[static_cast<std::size_t>(position)]
               : nullptr;
}

VersionStatus VersionsModel::status(const VersionCatalogEntry& entry) const {
    const auto statuses = statuses_.value();
    return statuses ? status_of(entry, *statuses, provided_loaders()) : VersionStatus::NotInstalled;
}

std::span<const Loader> VersionsModel::provided_loaders() const {
    // Held by the query's entry, which lives as long as the query.
    const auto* loaders = loaders_.value().get();
    // Until the loaders are known the span is empty, which reads as no plugin providing any.
    return loaders ? std::span<const Loader>{*loaders} : std::span<const Loader>{};
}

bool VersionsModel::is_loader_missing(const VersionCatalogEntry& entry) const {
    const auto statuses = statuses_.value();
    return statuses && status(entry) == VersionStatus::NotInstalled &&
           !needs_plugin(entry, provided_loaders()) && has_installed_base(entry, *statuses);
}

bool VersionsModel::is_installing(const VersionCatalogEntry& entry) const {
    // act() installs the base of a variant, so one run for "1.20.1" marks that entry and every
    // variant built on it. An entry without a base never matches by the second test.
    return std::ranges::any_of(installs_, [&](const auto& install) {
        return install.second.version == entry.name || install.second.version == entry.base_version;
    });
}

// The order of the state's tests matters: a running install hides everything else, and a missing
// loader must be found before stage_of(), which would show its NotInstalled status as Missing.
VersionCell VersionsModel::cell_for(const VersionCatalogEntry& entry) const {
    return {.name = to_qt(entry.name),
            .base_version = to_qt(entry.base_version.value_or("")),
            .loader = to_qt(entry.loader.value_or(Loader{Loader::Vanilla}.id())),
            .type = to_qt(entry.version_type),
            .state = is_installing(entry)                      ? Installing
                     : needs_plugin(entry, provided_loaders()) ? NeedsPlugin
                     : is_loader_missing(entry)                ? LoaderMissing
                                                               : stage_of(status(entry)),
            .local = entry.local};
}

} // namespace zorv::gui

#include "moc_versions_model.cpp"
