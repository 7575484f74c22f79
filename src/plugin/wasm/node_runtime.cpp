/*
 * Runs components in a pool of Node.js processes. Compiling or deserializing yields a
 * `NodeComponent`, which keeps the serialized bytes so that it can be loaded into whichever
 * process it is given. An instance leases one process for its whole life, so a process serves one
 * instance at a time, and parallel calls use separate processes. When a lease ends, the process
 * returns to the pool or is ended.
 */
#include "plugin/wasm/node_runtime.h"

#include "base/error.h"
#include "base/json/form.h"
#include "platform/environment.h"
#include "platform/mutex.h"
#include "platform/system.h"
#include "plugin/wasm/node_process.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <set>

namespace zorv::plugin {
namespace {

/// Each costs some tens of megabytes.
constexpr std::size_t most_idle_hosts = 4;

/// What the processes know a component by.
using ComponentKey = std::uint64_t;

struct Host {
    NodeProcess process;
    // Grows as components are loaded, and lasts as long as the process, across leases.
    std::set<ComponentKey> components;
};

// Holds only the idle processes; a leased one belongs to its lease. Leases point back to the pool,
// so it must outlive them.
class HostPool {
public:
    struct GiveBack {
        HostPool* pool;
        void operator()(Host* host) const { pool->give_back(std::unique_ptr<Host>{host}); }
    };
    using Lease = std::unique_ptr<Host, GiveBack>;

    /// An idle process, if possible one that has the component loaded, or else a new one.
    Lease lease(ComponentKey wanted) {
        auto host = take_idle(wanted);
        // Made after `take_idle` has released the lock, so starting Node.js does not hold up other
        // threads.
        if (!host)
            host = std::make_unique<Host>();
        return {host.release(), {this}};
    }

    // Leased processes are not touched, and may still come back to the pool afterwards.
    void end_idle() {
        const MutexLock lock{mutex_};
        idle_.clear();
    }

private:
    std::unique_ptr<Host> take_idle(ComponentKey wanted) {
        const MutexLock lock{mutex_};
        // A process may have ended while idle, so the list is cleared of such ones before the
        // choice.
        idle_.remove_if([](const auto& host) { return !host->process.is_usable(); });
        if (idle_.empty())
            return nullptr;
        auto found =
            std::ranges::find_if(idle_, [&](const auto& host) { return host->components.contains(wanted); });
        // None has the component, so the one given back last is taken, and `loaded_host` loads it
        // there.
        if (found == idle_.end())
            found = idle_.begin();
        auto host = std::move(*found);
        idle_.erase(found);
        return host;
    }

    void give_back(std::unique_ptr<Host> host) {
        const MutexLock lock{mutex_};
        // A process that is not usable, or a fifth idle one, stays in `host` and is destroyed with
        // it, which ends the process.
        if (host->process.is_usable() && idle_.size() < most_idle_hosts)
            idle_.push_front(std::move(host));
    }

    Mutex mutex_;
    std::list<std::unique_ptr<Host>> idle_ ZORV_GUARDED_BY(mutex_);
};

class NodeInstance final : public WasmInstance {
public:
    NodeInstance(HostPool::Lease host, ComponentKey key, WasmImports imports, std::stop_token stop)
        : host_{std::move(host)}, imports_{std::move(imports)}, stop_{std::move(stop)} {
        const json::Object sandbox{{"environment", json::write(platform::environment_variables())},
                                   {"root", platform::host_system().root_folder}};
        // If this throws, the destructor does not run and no "drop" is sent, but the lease is a
        // member already and still gives the process back.
        ask({{"do", "instantiate"}, {"key", key}, {"sandbox", sandbox}});
    }

    ~NodeInstance() override {
        try {
            // Skipped if an answer is outstanding, since a new request would take the old answer
            // for its own.
            if (host_->process.is_usable())
                ask({{"do", "drop"}});
        } catch (const std::exception&) {
            log_dropped_failure("ending the process closes what it could not", Error::current());
            // The guest may still be there if "drop" failed, even where the process answered.
            // Killing it makes `is_usable` false, so the pool does not hand it on.
            host_->process.kill();
        }
    }

    json::Value call(std::string_view name, json::Array arguments) override {
        auto answer = ask({{"do", "call"}, {"name", name}, {"args", std::move(arguments)}});
        return std::move(*answer.find("value"));
    }

private:
    json::Value ask(json::Object request) {
        return host_->process.ask(std::move(request), {}, stop_, imports_).message;
    }

    HostPool::Lease host_;
    WasmImports imports_;
    std::stop_token stop_;
};

class NodeComponent final : public WasmComponent {
public:
    NodeComponent(HostPool& pool, ComponentKey key, std::string serialized, const std::stop_token& stop)
        : pool_{pool}, key_{key}, serialized_{std::move(serialized)} {
        // Shows at once whether the bytes are sound, and leaves a process ready for the first call.
        loaded_host(stop);
    }

    std::string_view serialized() const override { return serialized_; }

    std::unique_ptr<WasmInstance> instantiate(WasmImports imports, std::stop_token stop) const override {
        return std::make_unique<NodeInstance>(loaded_host(stop), key_, std::move(imports), stop);
    }

private:
    // Loads the component only if the leased process lacks it. The key is noted after the load
    // succeeds, so a failed load is tried again by the next lease.
    HostPool::Lease loaded_host(const std::stop_token& stop) const {
        auto host = pool_.lease(key_);
        if (!host->components.contains(key_)) {
            host->process.ask(json::Object{{"do", "load"}, {"key", key_}}, serialized_, stop);
            host->components.insert(key_);
        }
        return host;
    }

    // A reference into the `NodeRuntime`, which must outlive its components and their instances.
    HostPool& pool_;
    ComponentKey key_;
    std::string serialized_;
};

class NodeRuntime final : public WasmRuntime {
public:
    std::string_view file_extension() const override { return ".jco"; }

    WasmCompilation compile(std::string_view name, std::string_view binary,
                            const std::stop_token& stop) override {
        // New for each compile and deserialize, so the same plugin compiled again cannot be
        // mistaken for the module that a process loaded earlier.
        const auto key = ++last_key_;
        NodeProcess::Frame compiled;
        {
            // The block returns this lease before `NodeComponent` takes its own, so the process
            // that compiled can also load the result.
            auto host = pool_.lease(key);
            try {
                compiled = host->process.ask(json::Object{{"do", "compile"}, {"name", name}}, binary, stop);
            } catch (const Error& error) {
                // The compiler's verdict on the component comes back as an answer; anything else is Node.js
                // failing at the work, which says nothing about the component.
                if (error.is_cancellation())
                    throw;
                // Still usable means that the error came as an answer, so it is returned as the
                // result and not thrown.
                if (host->process.is_usable())
                    return error;
                throw error.under("Failed to compile WASM file");
            }
        }
        return std::make_shared<NodeComponent>(pool_, key, std::move(compiled.bytes), stop);
    }

    std::shared_ptr<const WasmComponent> deserialize(std::string serialized,
                                                     const std::stop_token& stop) override {
        return std::make_shared<NodeComponent>(pool_, ++last_key_, std::move(serialized), stop);
    }

    // A JavaScript module cannot be unloaded other than with its process.
    void release_memory() override { pool_.end_idle(); }

private:
    HostPool pool_;
    // Atomic, so that threads that compile at the same time get different keys without a lock.
    std::atomic<ComponentKey> last_key_ = 0;
};

} // namespace

std::unique_ptr<WasmRuntime> make_node_runtime() {
    return std::make_unique<NodeRuntime>();
}

} // namespace zorv::plugin
