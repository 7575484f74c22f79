#include "plugin/plugins_config.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/json/record_file.h"

namespace zorv::plugin {
namespace {

constexpr json::Reading reading{.context = "Failed to load plugin config from file",
                                .open_context = "Failed to open file"};

std::optional<PluginsConfig> read_if_present(const fs::path& file) {
    return json::read_file_if_present<PluginsConfig>(file, reading);
}

// Written even where the list stays as it was, so that a file edited by hand takes the launcher's form.
void set_enabled(const std::string& id, bool enabled, const fs::path& config_dir) {
    json::update_file<PluginsConfig>(plugins_config_path(config_dir),
                                     {.layout = json::Layout::Pretty,
                                      .reading = reading,
                                      .read_context = "Failed to open plugin configuration",
                                      .write_context = "Failed to write to config file",
                                      .always_write = true},
                                     json::IfDamaged::refuse(),
                                     [&](PluginsConfig& config) {
                                         if (enabled)
                                             config.plugins.insert(id);
                                         else
                                             config.plugins.erase(id);
                                     });
}

} // namespace

fs::path plugins_config_path(const fs::path& config_dir) {
    return config_dir / "plugins.json";
}

PluginsConfig load_plugins_config(const fs::path& config_dir) {
    const auto file = plugins_config_path(config_dir);
    if (auto config = read_if_present(file))
        return *std::move(config);
    // Made under the lock, where a file that a plugin's enabling wrote meanwhile is read, not replaced.
    return json::update_file<PluginsConfig>(
               file,
               {.layout = json::Layout::Pretty,
                .reading = reading,
                .write_context = "Failed to write default plugin config to file"},
               json::IfDamaged::refuse(),
               [](PluginsConfig&) {})
        .record;
}

void enable_plugin(const std::string& id, const fs::path& config_dir) {
    set_enabled(id, true, config_dir);
}

void disable_plugin(const std::string& id, const fs::path& config_dir) {
    set_enabled(id, false, config_dir);
}

json::Form<PluginsConfig> describe(json::Tag<PluginsConfig>) {
    return json::record("PluginsConfig",
                        json::defaulted("plugins", &PluginsConfig::plugins),
                        json::defaulted("config", &PluginsConfig::config));
}

} // namespace zorv::plugin
