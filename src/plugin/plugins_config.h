#pragma once

#include "base/json/form.h"
#include "base/safe_paths.h"

#include <map>
#include <set>
#include <string>

namespace zorv::plugin {

/// The contents of `plugins.json`.
struct PluginsConfig {
    /// The enabled ones.
    std::set<std::string> plugins;
    /// Each plugin's custom configuration, kept while it is disabled.
    std::map<std::string, json::Value> config;

    bool is_enabled(const std::string& id) const { return plugins.contains(id); }
};

fs::path plugins_config_path(const fs::path& config_dir);

/// Writes the default file when there is none. A damaged one is an error, and is left as it is.
PluginsConfig load_plugins_config(const fs::path& config_dir);

/// These take effect at the next reload.
void enable_plugin(const std::string& id, const fs::path& config_dir);
void disable_plugin(const std::string& id, const fs::path& config_dir);

json::Form<PluginsConfig> describe(json::Tag<PluginsConfig>);

} // namespace zorv::plugin
