#pragma once

#include "platform/process.h"
#include "plugin/wasm/runtime.h"

#include <string>
#include <string_view>

namespace zorv::plugin {

/// One Node.js process running `host/main.mjs`, for one thread at a time. Destroying it kills the process.
class NodeProcess {
public:
    struct Frame {
        json::Value message;
        std::string bytes;
    };

    /// Fails, saying what to install, when Node.js is neither beside the program nor on the search path.
    NodeProcess();

    /// Sends a request and waits for its answer, serving the guest's `imports` meanwhile. An error that the
    /// other side answers with is thrown.
    Frame ask(const json::Value& request, std::string_view bytes, const std::stop_token& stop,
              const WasmImports& imports = {});

    /// False once it has ended, or a request was left without its answer.
    bool is_usable();
    void kill();

private:
    void serve_import(const json::Value& request, const WasmImports& imports, const std::stop_token& stop);
    void send(const json::Value& message, std::string_view bytes, const std::stop_token& stop);
    Frame receive(const std::stop_token& stop);
    std::string read(std::size_t size, const std::stop_token& stop);

    platform::Child child_;
    bool owes_answer_ = false;
};

} // namespace zorv::plugin
