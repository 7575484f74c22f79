/*
 * Runs a query once for all who watch it and keeps its result for a while after they have gone.
 * Marking an entry stale asks for a run; `start_due_runs` grants it once the entry has a watcher,
 * no run under way and a free slot for its type. `settle` ends the run, frees the slot and starts
 * what waited. Watchers are called without arguments, as the news is in the entry.
 */
#include "gui/state/query_cache.h"

#include "gui/state/backend.h"

#include <algorithm>

namespace zorv::gui {
namespace {

/// Counted by type, so that a list of slow look-ups neither takes a thread each nor holds up other views.
constexpr std::size_t runs_per_type = 8;
constexpr std::chrono::minutes idle_time_kept{5};
constexpr std::ptrdiff_t spare_entries_kept = 64;

bool is_idle(const std::shared_ptr<QueryCache::Entry>& entry) {
    return entry->watchers.empty() && entry->running == app::RunId::None;
}

/// It would only be shown until the next run ends, so a flood of look-ups may push it out.
bool is_spare(const std::shared_ptr<QueryCache::Entry>& entry) {
    return is_idle(entry) && !entry->is_fresh();
}

} // namespace

std::shared_ptr<QueryCache::Entry> QueryCache::watch(Key key, const Watcher& watcher) {
    // Comes before the search, since it could drop the very entry that was found.
    forget_old_entries();
    const auto found = std::ranges::find_if(entries_, [&](const auto& entry) {
        return entry->key.start == key.start && key.equals(entry->key.operation, key.operation);
    });
    // Either branch leaves the entry last, which `back` below relies on.
    if (found == entries_.end())
        entries_.push_back(std::make_shared<Entry>(Entry{std::move(key)}));
    else
        entries_.splice(entries_.end(), entries_, found);

    auto entry = entries_.back();
    if (entry->watchers.empty())
        entry->result.error.reset();
    if (!entry->loading() && !entry->is_fresh())
        entry->stale = true;
    entry->watchers.push_back(&watcher);
    start_due_runs();
    return entry;
}

void QueryCache::unwatch(Entry& entry, const Watcher& watcher) {
    std::erase(entry.watchers, &watcher);
    entry.left_at = Clock::now();
    if (entry.watchers.empty() && entry.running != app::RunId::None) {
        // The slot stays taken until `settle` is called, which then drops the result. Being stale,
        // the entry runs again if a watcher returns, even before that.
        entry.abandoned = true;
        entry.stale = true;
        backend_.cancel(entry.running);
    }
    forget_old_entries();
}

void QueryCache::refresh(const std::shared_ptr<Entry>& entry) {
    entry->stale = true;
    start_due_runs();
    notify(*entry);
}

void QueryCache::invalidate(app::InvalidateTarget target) {
    std::vector<std::shared_ptr<Entry>> affected;
    for (const auto& entry : entries_) {
        if (!overlap(entry->key.depends_on, target))
            continue;
        entry->stale = true;
        // Known to be wrong, so not to be shown to whoever asks next.
        if (entry->watchers.empty())
            entry->result = {};
        // Held by pointer, as a watcher may change `entries_` while it is being told.
        affected.push_back(entry);
    }
    start_due_runs();
    for (const auto& entry : affected)
        notify(*entry);
}

void QueryCache::start_due_runs() {
    for (const auto& entry : entries_) {
        if (!entry->stale || entry->watchers.empty() || entry->running != app::RunId::None)
            continue;
        auto& runs = runs_by_type_[entry->key.start];
        // With ten due runs of one type, eight start and two wait for a `settle`; other types go
        // on.
        if (runs == runs_per_type)
            continue;
        ++runs;
        // Cleared before the run, so that a refresh during it counts as a new request and leads to
        // another run.
        entry->stale = false;
        entry->running = entry->key.start(backend_, entry->key.operation, [this, entry](Result result) {
            settle(entry, std::move(result));
        });
    }
}

void QueryCache::settle(const std::shared_ptr<Entry>& entry, Result result) {
    --runs_by_type_[entry->key.start];
    entry->running = app::RunId::None;
    if (!std::exchange(entry->abandoned, false)) {
        entry->result = std::move(result);
        entry->settled_at = Clock::now();
    }
    start_due_runs();
    notify(*entry);
}

void QueryCache::forget_old_entries() {
    const auto long_ago = Clock::now() - idle_time_kept;
    entries_.remove_if([&](const auto& entry) { return is_idle(entry) && entry->left_at < long_ago; });

    // With 70 spare entries the excess is 6, and the six asked for longest ago go, as they come
    // first in the list.
    auto excess = std::ranges::count_if(entries_, is_spare) - spare_entries_kept;
    if (excess > 0)
        entries_.remove_if([&](const auto& entry) { return is_spare(entry) && excess-- > 0; });
}

// Goes through a copy but checks the live list before each call, since a watcher that has left may
// no longer exist.
void QueryCache::notify(const Entry& entry) {
    // A watcher may make others come and go.
    for (const auto* watcher : std::vector{entry.watchers})
        if (std::ranges::find(entry.watchers, watcher) != entry.watchers.end())
            (*watcher)();
}

} // namespace zorv::gui
