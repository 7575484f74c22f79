#include "plugin/dispatch.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "plugin/executable/process_hook_run.h"
#include "plugin/plugin.h"
#include "plugin/wasm/wasm_loader.h"

namespace zorv::plugin {
namespace {

/// The run of a handler that has its answer at once.
class ImmediateRun final : public HookRun {
public:
    explicit ImmediateRun(std::any result) : result_{std::move(result)} {}

    void start(const Job&) override {}
    bool poll(const Job&) override { return true; }
    std::any result(const Job&) override { return std::move(result_); }

private:
    std::any result_;
};

const HookHandler* matching_case(const MatchHandler& match, const json::Value& argument) {
    const json::Value* selected = &argument;
    if (match.property) {
        if (!argument.as<json::Object>())
            fail("Hook argument is not an object, so a property cannot be matched");
        selected = argument.find(*match.property);
        if (!selected)
            fail("Property does not exist on hook argument");
    }
    const auto found = match.cases.find(json::to_text(selected->normalized()));
    return found == match.cases.end() ? nullptr : found->second.get();
}

std::string read_plugin_file(const Plugin& plugin, std::string_view name) {
    if (!plugin.directory)
        fail("Plugin does not have a directory for the file hook handler to look in");
    return with_context("Failed to read hook result from file", [&] {
        // A manifest that answers with files must not hand over the player's own.
        const auto relative = safe_relative_path(name);
        // Links are followed before the check, since one may lead out of any folder.
        if (!relative || relative->empty() || !leads_inside(*plugin.directory / *relative, *plugin.directory))
            fail("Plugin '{}' may read only files below its folder, not '{}'",
                 plugin.id,
                 replace_all(name, {"\0", 1}, "\\0"));
        auto text = read_file(*plugin.directory / *relative);
        if (!is_valid_utf8(text))
            fail("The file is not valid UTF-8");
        return text;
    });
}

void resolve_constant_value(json::Value& value, const Plugin& plugin) {
    constexpr std::string_view file_prefix = "$file:";
    if (auto* members = value.as<json::Object>()) {
        for (auto& member : *members)
            resolve_constant_value(member.value, plugin);
    } else if (auto* elements = value.as<json::Array>()) {
        for (auto& element : *elements)
            resolve_constant_value(element, plugin);
    } else if (auto* text = value.as<std::string>()) {
        if (text->starts_with(file_prefix))
            *text = read_plugin_file(plugin, without_prefix(*text, file_prefix));
        if (plugin.directory)
            *text = plugin.with_directory(*text);
    }
}

std::any immediate_result(const HandlerForm& form, const HookCall& call) {
    const auto read = call.hook.read_result;
    if (const auto* handler = std::get_if<ConstantHandler>(&form)) {
        auto value = handler->constant;
        resolve_constant_value(value, *call.plugin);
        return read(value);
    }
    if (const auto* handler = std::get_if<FileHandler>(&form)) {
        const auto text = read_plugin_file(*call.plugin, handler->file);
        std::any result;
        // What does not fit as a document may be meant as a text, such as a log.
        const auto as_document = attempt([&] { result = call.hook.read_result_text(text); });
        if (!as_document)
            return result;
        if (const auto as_text = attempt([&] { result = read(text); })) {
            // Under the text's failure, what was wrong with the document, which its author more likely meant.
            auto error = *as_document;
            const auto& messages = as_text->chain();
            for (auto message = messages.rbegin(); message != messages.rend(); ++message)
                error = error.under(*message);
            throw error.under("Failed to deserialize hook result");
        }
        return result;
    }
    return with_context("Failed to deserialize native hook result", [&] { return read(nullptr); });
}

} // namespace

const HookHandler* select_handler(const HookCall& call) {
    const auto* handler = call.plugin->manifest.handler_for(call.hook.name);
    while (const auto* match = handler ? std::get_if<MatchHandler>(&handler->form) : nullptr)
        handler = matching_case(*match, call.argument);
    return handler;
}

std::unique_ptr<HookRun> prepare_run(HookCall call, WasmLoader& wasm, const Job& job) {
    const auto* handler = select_handler(call);
    if (!handler)
        return nullptr;
    if (const auto* execute = std::get_if<ExecuteHandler>(&handler->form))
        return prepare_process_hook_run(*execute, std::move(call), job.output);
    if (std::holds_alternative<WasmHandler>(handler->form)) {
        if (!call.plugin->directory)
            fail("WASM handler without working dir");
        return wasm.prepare(std::move(call), job);
    }
    return std::make_unique<ImmediateRun>(immediate_result(handler->form, call));
}

} // namespace zorv::plugin
