#include "plugin/wasm/component_cache.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/mutex.h"

#include <chrono>

namespace zorv::plugin {
namespace {

constexpr std::string_view stamp_extension = ".timestamp";

/// The modification time in whole seconds since 1970; nothing for an earlier one.
std::optional<std::uint64_t> stamp_of(const fs::path& file) {
    using namespace std::chrono;
    const auto stamp =
        floor<seconds>(file_clock::to_sys(fs::last_write_time(file))).time_since_epoch().count();
    return stamp < 0 ? std::nullopt : std::optional<std::uint64_t>{stamp};
}

} // namespace

/// The sole right to work on one plugin's entry.
class ComponentCache::Turn {
public:
    Turn(ComponentCache& cache, const std::string& id, const std::stop_token& stop) : cache_{cache}, id_{id} {
        MutexLock lock{cache_.mutex_};
        if (!cache_.turn_ended_.wait(
                lock, stop, [&]() ZORV_REQUIRES(cache_.mutex_) { return !cache_.busy_.contains(id_); }))
            throw Error::cancellation();
        cache_.busy_.insert(id_);
        entry_ = &cache_.entries_[id_];
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() {
        const MutexLock lock{cache_.mutex_};
        cache_.busy_.erase(id_);
        cache_.turn_ended_.notify_all();
    }

    Entry& entry() const { return *entry_; }

private:
    ComponentCache& cache_;
    const std::string& id_;
    Entry* entry_;
};

std::shared_ptr<const WasmComponent> ComponentCache::load(const std::string& id, const fs::path& wasm_file,
                                                          const std::stop_token& stop) {
    const Turn turn{*this, id, stop};
    auto& entry = turn.entry();
    if (!entry.component)
        entry.component = throwing_error([&] { return load_file(id, wasm_file, entry.refusal, stop); });
    return entry.component;
}

std::optional<ComponentCache::FileVersion> ComponentCache::version_of(const fs::path& file) {
    std::error_code error;
    const FileVersion version{fs::last_write_time(file, error), error ? 0 : fs::file_size(file, error)};
    return error ? std::nullopt : std::optional{version};
}

void ComponentCache::invalidate(const std::string& id) {
    const Turn turn{*this, id, {}};
    turn.entry() = {};
    if (const auto stamp_file = cache_file(id, stamp_extension); path_exists(stamp_file))
        with_context("Failed to discard the compiled plugin", [&] { remove_path(stamp_file); });
}

void ComponentCache::clear() {
    MutexLock lock{mutex_};
    turn_ended_.wait(lock, [&]() ZORV_REQUIRES(mutex_) { return busy_.empty(); });
    // A refusal is small, and the file that it is about has not changed.
    for (auto entry = entries_.begin(); entry != entries_.end();)
        if (entry->second.refusal) {
            entry->second.component.reset();
            ++entry;
        } else {
            entry = entries_.erase(entry);
        }
}

std::shared_ptr<const WasmComponent> ComponentCache::load_file(const std::string& id,
                                                               const fs::path& wasm_file,
                                                               std::optional<Refusal>& refusal,
                                                               const std::stop_token& stop) const {
    if (!path_exists(wasm_file))
        fail("Plugin WASM file does not exist");
    const auto stamp = stamp_of(wasm_file);
    const auto stamp_file = cache_file(id, stamp_extension);
    const auto compiled_file = cache_file(id, runtime_.file_extension());

    std::shared_ptr<const WasmComponent> component;
    ignore_failure("a compiled component that cannot be read is compiled again", [&] {
        if (stamp && parse_integer<std::uint64_t>(trim(read_file(stamp_file))) == stamp)
            component = runtime_.deserialize(read_file(compiled_file), stop);
    });
    if (component)
        return component;

    const auto version = version_of(wasm_file);
    if (refusal && version == refusal->file)
        throw refusal->error;
    refusal.reset();
    auto compiled = runtime_.compile(
        id, with_context("Failed to read WASM file", [&] { return read_file(wasm_file); }), stop);
    if (auto* error = std::get_if<Error>(&compiled)) {
        if (version)
            refusal = {*version, *error};
        throw std::move(*error);
    }
    component = std::get<0>(std::move(compiled));
    ignore_failure("a component that cannot be stored is compiled again at the next start", [&] {
        // First, so that an old stamp never vouches for a new compiled file.
        remove_path(stamp_file);
        write_file(compiled_file, component->serialized());
        if (stamp)
            write_file(stamp_file, std::to_string(*stamp));
    });
    return component;
}

fs::path ComponentCache::cache_file(const std::string& id, std::string_view extension) const {
    return folder_ / to_path(escape_file_name(id).append(extension));
}

} // namespace zorv::plugin
