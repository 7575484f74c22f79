#pragma once

#include "base/safe_paths.h"
#include "platform/mutex.h"
#include "plugin/wasm/runtime.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace zorv::plugin {

/// The compiled components by plugin id: in memory, and on disk beside a stamp of the file that each was
/// compiled from. For any thread; a load holds up only other work on the same plugin.
class ComponentCache {
public:
    ComponentCache(WasmRuntime& runtime, fs::path folder) : runtime_{runtime}, folder_{std::move(folder)} {}

    /// From memory, else from disk if the stamp matches, else compiled. A cache that cannot be read or
    /// written costs only time. A file that the runtime refused fails again, without a compile, until it
    /// changes.
    std::shared_ptr<const WasmComponent> load(const std::string& id, const fs::path& wasm_file,
                                              const std::stop_token& stop);

    /// Makes the next load compile. A stamp counts whole seconds, so it may miss that a file was replaced.
    void invalidate(const std::string& id);
    /// Empties the memory of components, and leaves the disk as it is.
    void clear();

private:
    class Turn;

    /// Enough to tell that a file has been replaced, also within a second.
    struct FileVersion {
        fs::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const FileVersion&) const = default;
    };
    struct Refusal {
        FileVersion file;
        Error error;
    };
    struct Entry {
        std::shared_ptr<const WasmComponent> component;
        std::optional<Refusal> refusal;
    };

    static std::optional<FileVersion> version_of(const fs::path& file);
    std::shared_ptr<const WasmComponent> load_file(const std::string& id, const fs::path& wasm_file,
                                                   std::optional<Refusal>& refusal,
                                                   const std::stop_token& stop) const;
    fs::path cache_file(const std::string& id, std::string_view extension) const;

    WasmRuntime& runtime_;
    fs::path folder_;
    Mutex mutex_;
    std::condition_variable_any turn_ended_;
    std::set<std::string> busy_ ZORV_GUARDED_BY(mutex_);
    std::map<std::string, Entry> entries_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::plugin
