#pragma once

#include "common/job.h"
#include "plugin/hook_run.h"

#include <algorithm>
#include <any>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zorv::plugin {

/// A `HookRun` and the plugin that it belongs to.
struct AnyHandle {
    std::string plugin_id;
    std::unique_ptr<HookRun> run;
};

/// One plugin's answer to one call, whether it has come yet or not.
template <class Result>
class HookHandle {
public:
    explicit HookHandle(AnyHandle handle) : handle_{std::move(handle)} {}

    const std::string& plugin_id() const { return handle_.plugin_id; }

    /// Waits for the answer, for as long as it takes or until the job is cancelled. Called once.
    Result result(const Job& job) { return std::any_cast<Result>(handle_.run->result(job)); }

    /// Sets the plugin going ahead of `result`.
    void start(const Job& job) { handle_.run->start(job); }
    /// For a plugin that runs beside something else: attends to it without waiting. True once it has
    /// finished.
    bool poll(const Job& job) { return handle_.run->poll(job); }
    void terminate(const Job& job) { handle_.run->terminate(job); }

private:
    AnyHandle handle_;
};

template <class Item>
struct FromPlugin {
    std::string plugin_id;
    Item item;
};

/// The handles of all plugins that take part in one call: all started, and in order of priority, then id.
/// Either go through them, to treat each plugin on its own, or use one of the combinations, which end at the
/// first failure. Plugins whose answer is not taken run on unheard.
template <class Result>
class HookHandles {
public:
    HookHandles() = default;
    explicit HookHandles(std::vector<AnyHandle> handles)
        : handles_(std::move_iterator{handles.begin()}, std::move_iterator{handles.end()}) {}

    auto begin() { return handles_.begin(); }
    auto end() { return handles_.end(); }
    bool empty() const { return handles_.empty(); }

    std::vector<Result> all_results(const Job& job) {
        std::vector<Result> results;
        for (auto& handle : handles_)
            results.push_back(handle.result(job));
        return results;
    }

    /// For hooks that answer a list: all the lists as one.
    Result flatten_all_results(const Job& job) {
        Result items;
        for (auto& handle : handles_)
            std::ranges::move(handle.result(job), std::back_inserter(items));
        return items;
    }

    /// Likewise, with each item as a `FromPlugin`.
    auto flatten_all_results_with_ids(const Job& job) {
        std::vector<FromPlugin<typename Result::value_type>> items;
        for (auto& handle : handles_)
            for (auto& item : handle.result(job))
                items.push_back({handle.plugin_id(), std::move(item)});
        return items;
    }

    /// For hooks that may answer null: the first answer that is not.
    Result first_some_result(const Job& job) {
        for (auto& handle : handles_)
            if (auto result = handle.result(job))
                return result;
        return {};
    }

    /// Asks each to finish and does not wait for that. Never fails.
    void terminate_all(const Job& job) {
        for (auto& handle : handles_)
            handle.terminate(job);
    }

private:
    std::vector<HookHandle<Result>> handles_;
};

} // namespace zorv::plugin
