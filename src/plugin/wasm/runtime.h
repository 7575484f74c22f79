#pragma once

#include "base/error.h"
#include "base/json/value.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

// All that the launcher asks of a WebAssembly component runtime. Values cross as JSON: lists and tuples are
// arrays, and an absent option is null.

namespace zorv::plugin {

/// A `list<u8>`.
struct WasmBytes {
    std::string bytes;
};

using ImportResult = std::variant<json::Value, WasmBytes>;

/// Runs one of the imports of `plugin.wit`. The message of what it throws is the error of its `result`.
using WasmImports = std::function<ImportResult(std::string_view name, const json::Array& arguments)>;

/// A running guest, for one thread. Destroying it closes whatever the guest has left open.
class WasmInstance {
public:
    virtual ~WasmInstance() = default;

    /// Calls one of the exports of `plugin.wit`, and fails if the guest traps or exits.
    virtual json::Value call(std::string_view name, json::Array arguments) = 0;
};

/// Ready to be instantiated any number of times, by any thread, for as long as its runtime lives.
class WasmComponent {
public:
    virtual ~WasmComponent() = default;

    /// What `WasmRuntime::deserialize` takes.
    virtual std::string_view serialized() const = 0;

    /// Fails unless the component fits `plugin.wit`. The guest gets our standard streams and environment, the
    /// root folder, and the network without name lookup. `stop` ends it, whatever it is doing.
    virtual std::unique_ptr<WasmInstance> instantiate(WasmImports imports, std::stop_token stop) const = 0;
};

/// A compiled component, or why the runtime will not run those bytes.
using WasmCompilation = std::variant<std::shared_ptr<const WasmComponent>, Error>;

/// For any thread.
class WasmRuntime {
public:
    virtual ~WasmRuntime() = default;

    /// For files that hold a serialized component, with its full stop.
    virtual std::string_view file_extension() const = 0;

    /// Throws when it fails at the work, which says nothing of the bytes. Messages call the component `name`.
    virtual WasmCompilation compile(std::string_view name, std::string_view binary,
                                    const std::stop_token& stop) = 0;
    /// Fails for bytes that are damaged, or that another version has written.
    virtual std::shared_ptr<const WasmComponent> deserialize(std::string serialized,
                                                             const std::stop_token& stop) = 0;
    /// Gives up what is kept only to speed up later calls.
    virtual void release_memory() = 0;
};

} // namespace zorv::plugin
