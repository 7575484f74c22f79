#include "base/error.h"
#include "base/files.h"
#include "base/json/form.h"
#include "common/output.h"
#include "plugin/dispatch.h"
#include "plugin/hooks.h"
#include "plugin/manifest.h"
#include "plugin/plugin.h"
#include "plugin/wasm/wasm_loader.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace {

using namespace zorv;

constexpr std::string_view outside_text = "the player's own file";

/// A plugin's folder with one answer file, beside a file that no manifest may read.
struct Folders {
    fs::path root = fs::temp_directory_path() / ("zorv-manifest-fuzzer-" + std::to_string(::getpid()));
    fs::path plugin = root / "plugins/p";

    Folders() {
        write_file(plugin / "note", "an answer");
        write_file(plugin / "answers/list.json", R"(["a"])");
        write_file(root / "plugins/secret", outside_text);
        write_file(root / "secret", outside_text);
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

std::string as_text(const std::any& result) {
    if (const auto* text = std::any_cast<std::string>(&result))
        return *text;
    return json::to_text(std::any_cast<const json::Value&>(result));
}

} // namespace

/// A manifest, whatever its handlers say, answers only with what lies below its plugin's folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folders folders;
    static plugin::WasmLoader wasm{folders.root / "data"};
    if (size == 0)
        return 0;
    // The first byte chooses the hook, and so the kind of result the answer is read as.
    const std::string_view text{reinterpret_cast<const char*>(data) + 1, size - 1};
    const plugin::AnyHook hooks[] = {plugin::hooks::custom_action.erased(),
                                     plugin::hooks::get_instance_log.erased()};
    const auto hook = hooks[data[0] % std::size(hooks)];

    plugin::Plugin read{.id = "p", .directory = folders.plugin};
    try {
        read.manifest = json::read_text<plugin::PluginManifest>(text);
    } catch (const Error&) {
        return 0;
    }
    plugin::HookCall call{.plugin = std::make_shared<const plugin::Plugin>(std::move(read)),
                          .hook = hook,
                          .argument = json::parse(R"({"id": "x", "payload": "note"})")};
    NoOpOutput output;
    const Job job{output, output};
    try {
        // Only what answers at once: programs and components are not run here.
        const auto* handler = plugin::select_handler(call);
        if (!handler || (!std::holds_alternative<plugin::ConstantHandler>(handler->form) &&
                         !std::holds_alternative<plugin::FileHandler>(handler->form)))
            return 0;
        const auto run = plugin::prepare_run(call, wasm, job);
        if (run && as_text(run->result(job)).find(outside_text) != std::string::npos)
            std::abort();
    } catch (const Error&) {
    }
    return 0;
}
