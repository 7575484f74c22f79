#include "plugin/plugins_config.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/json/record_file.h"

namespace zorv::plugin {
namespace {

std::optional<PluginsConfig> read_if_present(const fs::path& file) {
    return with_context("Failed to load plugin config from file", [&]() -> std::optional<PluginsConfig> {
        return json::read_file_if_present<PluginsConfig>(file, {.open_context = "Failed to open file"});
    });
}

void write(const PluginsConfig& config, const fs::path& file) {
    with_context("Failed to serialize data to file",
                 [&] { write_file(file, json::to_pretty_text(config), player_data); });
}

void set_enabled(const std::string& id, bool enabled, const fs::path& config_dir) {
    const auto file = plugins_config_path(config_dir);
    std::optional<FileLock> lock;
    auto config = with_context("Failed to open plugin configuration", [&] {
        lock.emplace(file);
        return read_if_present(file).value_or(PluginsConfig{});
    });
    if (enabled)
        config.plugins.insert(id);
    else
        config.plugins.erase(id);
    with_context("Failed to write to config file", [&] { write(config, file); });
}

} // namespace

fs::path plugins_config_path(const fs::path& config_dir) {
    return config_dir / "plugins.json";
}

PluginsConfig load_plugins_config(const fs::path& config_dir) {
    const auto file = plugins_config_path(config_dir);
    if (auto config = read_if_present(file))
        return *std::move(config);

    with_context("Failed to write default plugin config to file", [&] {
        const FileLock lock{file};
        // A plugin may have been enabled while we waited for the lock.
        if (!path_exists(file))
            write({}, file);
    });
    return read_if_present(file).value_or(PluginsConfig{});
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
