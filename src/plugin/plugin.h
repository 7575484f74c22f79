#pragma once

#include "base/error.h"
#include "base/json/value.h"
#include "base/safe_paths.h"
#include "platform/mutex.h"
#include "plugin/manifest.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorv::plugin {

class WorkerExchange;

/// Runs `work` and returns its result; whatever it throws stands under `context`, the step's own words, and a
/// sentence that names the plugin above them.
template <std::invocable Work>
decltype(auto) with_plugin_context(std::string_view plugin_id, std::string_view context, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception&) {
        throw Error::current()
            .under(std::string{context})
            .under(fmt::format("Plugin '{}' failed", plugin_id));
    }
}

/// The value that a plugin keeps between its hook calls for as long as it is loaded; null at first.
class PersistentState {
public:
    json::Value get() const {
        const MutexLock lock{mutex_};
        return value_;
    }

    void set(json::Value value) {
        const MutexLock lock{mutex_};
        value_ = std::move(value);
    }

private:
    mutable Mutex mutex_;
    json::Value value_ ZORV_GUARDED_BY(mutex_);
};

/// A loaded plugin. It is shared and never changed; what its calls do change is behind the two pointers.
struct Plugin {
    std::string id;
    PluginManifest manifest;
    /// Its entry in `plugins.json`, as compact JSON text.
    std::optional<std::string> custom_config;
    /// Nothing for a plugin that is a lone manifest file.
    std::optional<fs::path> directory;
    std::shared_ptr<PersistentState> state;
    std::shared_ptr<WorkerExchange> worker;

    /// `text` with the plugin's folder, or nothing if it has none, in place of every "${PLUGIN_DIR}".
    std::string with_directory(std::string_view text) const;
};

} // namespace zorv::plugin
