#include "support/plugin/stand_in_component.h"

#include "base/files.h"

namespace zorv::test {

fs::path component_file(std::string_view name) {
    return to_path(ZORV_COMPONENT_FOLDER) / to_path(name) += ".wasm";
}

StandInPlugin wasm_plugin(const Paths& paths, const std::string& id, std::string_view component,
                          std::string_view hook) {
    return StandInPlugin{paths, id}
        .file("plugin.wasm", read_file(component_file(component)))
        .handler(hook, R"({"wasm": true})");
}

StandInPlugin answering_wasm_plugin(const Paths& paths, const std::string& id, std::string_view hook,
                                    std::string_view answer, std::string_view component) {
    auto plugin = wasm_plugin(paths, id, component, hook);
    // Read only after the plugin has been made and enabled, and written back whole, so that other
    // settings and the configurations of other plugins stay.
    const auto file = paths.config / "plugins.json";
    auto settings = json::parse(read_file(file));
    auto configs = settings.find("config") ? *settings.find("config") : json::Value{};
    configs.set(id, json::parse(answer));
    settings.set("config", std::move(configs));
    write_file(file, json::to_text(settings));
    return plugin;
}

fs::path real_node() {
    return to_path(ZORV_NODE);
}

} // namespace zorv::test
