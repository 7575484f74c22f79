#pragma once

#include "gui/state/backend.h"
#include "gui/state/view_model.h"

namespace zorv::gui {

/// A view model's standing interest in a query. It runs on a worker thread when it is asked, unless its
/// result is still fresh, and again whenever something that it depends on changes; `changed` is called each
/// time the state here does.
///
///     Query<app::FetchItems> items_{*this, [this] { rebuild_rows(); }};
///     items_.ask({});
template <app::Operation Op>
class Query {
public:
    using Result = app::ResultOf<Op>;

    Query(const ViewModel& owner, std::function<void()> changed)
        : owner_{owner}, changed_{std::move(changed)} {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() { leave(); }

    /// Sets the input, and calls `changed` before it returns unless the input is the same as before.
    void ask(Op operation) {
        if (entry_ && *input() == operation)
            return;
        leave();
        entry_ = cache().watch(
            {std::move(operation), &equals, &start, app::dependencies_of<Op>(), app::fresh_time_of<Op>()},
            changed_);
        changed_();
    }

    /// Takes the input away: nothing runs, and the query counts as loading.
    void withdraw() {
        if (leave())
            changed_();
    }

    void refresh() {
        if (const auto entry = entry_)
            cache().refresh(entry);
    }

    const Op* input() const { return entry_ ? std::any_cast<Op>(&entry_->key.operation) : nullptr; }
    bool loading() const { return !entry_ || entry_->loading(); }

    /// The last result, also while it is being fetched again; null before the first, and after a failure.
    std::shared_ptr<const Result> value() const {
        return entry_ ? std::static_pointer_cast<const Result>(entry_->result.value) : nullptr;
    }

    const Error* error() const { return entry_ && entry_->result.error ? &*entry_->result.error : nullptr; }

private:
    QueryCache& cache() const { return owner_.backend().queries(); }

    bool leave() {
        const auto entry = std::exchange(entry_, nullptr);
        if (entry)
            cache().unwatch(*entry, changed_);
        return entry != nullptr;
    }

    static bool equals(const std::any& a, const std::any& b) {
        return std::any_cast<const Op&>(a) == std::any_cast<const Op&>(b);
    }

    static app::RunId start(Backend& backend, const std::any& operation, QueryCache::Settle settle) {
        return backend.run(
            std::any_cast<const Op&>(operation), &backend, [settle = std::move(settle)](const auto& outcome) {
                settle({outcome.value, outcome.error});
            });
    }

    const ViewModel& owner_;
    QueryCache::Watcher changed_;
    std::shared_ptr<QueryCache::Entry> entry_;
};

} // namespace zorv::gui
