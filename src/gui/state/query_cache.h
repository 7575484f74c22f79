#pragma once

#include "app/operation.h"

#include <any>
#include <list>
#include <map>

namespace zorv::gui {

class Backend;

/// The results of queries, shared by all views that ask the same one. Views use it through `Query`.
class QueryCache {
public:
    using Result = app::Outcome<void>;
    using Settle = std::function<void(Result)>;
    using Watcher = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    /// A query without its type.
    struct Key {
        std::any operation;
        bool (*equals)(const std::any&, const std::any&);
        app::RunId (*start)(Backend&, const std::any&, Settle);
        app::InvalidateTarget depends_on;
        std::chrono::seconds fresh_for;
    };

    struct Entry {
        Key key;
        Result result{};
        Clock::time_point settled_at{};
        /// When a watcher last left.
        Clock::time_point left_at{};
        /// A run is due that has not started yet.
        bool stale = true;
        app::RunId running = app::RunId::None;
        /// The run under way was given up by its last watcher, so its result is of no use.
        bool abandoned = false;
        std::vector<const Watcher*> watchers{};

        bool loading() const { return stale || running != app::RunId::None; }
        bool is_fresh() const { return result.value && Clock::now() - settled_at < key.fresh_for; }
    };

    explicit QueryCache(Backend& backend) : backend_{backend} {}

    /// Unless it is running already or still fresh, the query runs again, and shows its old result meanwhile.
    std::shared_ptr<Entry> watch(Key key, const Watcher& watcher);
    void unwatch(Entry& entry, const Watcher& watcher);

    void refresh(const std::shared_ptr<Entry>& entry);
    void invalidate(app::InvalidateTarget target);

private:
    void start_due_runs();
    void settle(const std::shared_ptr<Entry>& entry, Result result);
    void forget_old_entries();
    static void notify(const Entry& entry);

    Backend& backend_;
    /// The most recently asked last.
    std::list<std::shared_ptr<Entry>> entries_;
    std::map<decltype(Key::start), std::size_t> runs_by_type_;
};

} // namespace zorv::gui
