#pragma once

#include "base/json/form.h"
#include "base/safe_paths.h"
#include "plugin/handler.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorv::plugin {

inline constexpr std::string_view manifest_file_name = "plugin.json";
inline constexpr std::string_view component_file_name = "plugin.wasm";
inline constexpr std::uint16_t newest_protocol_version = 3;

/// How a plugin presents itself. In JSON these keys stand among those of the record that holds it.
struct PluginMetadata {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> documentation;
};

struct SpecificSubcommand {
    std::string supercommand;
    std::string description;
};

/// A text alone is the description of a global subcommand.
using PluginProvidedSubcommand = std::variant<std::string, SpecificSubcommand>;

/// The contents of `plugin.json`.
struct PluginManifest {
    /// Only installing looks at it: a loaded plugin goes by the name of its folder.
    std::optional<std::string> id;
    PluginMetadata metadata;
    std::optional<std::string> version;
    /// The launcher version that the plugin is made for.
    std::optional<std::string> zorv_version;
    std::map<std::string, HookHandler, std::less<>> hooks;
    std::vector<std::string> dependencies;
    std::optional<std::string> install_message;
    /// Below the launcher's data folder.
    std::vector<std::string> uninstall_dirs;
    std::optional<std::uint16_t> protocol_version;
    /// Action lines are plain JSON, not base64.
    bool raw_transfer = false;
    bool supports_instance_creation = false;
    bool supports_template_creation = false;
    std::map<std::string, PluginProvidedSubcommand> subcommands;

    static PluginManifest load(const fs::path& file);

    /// Null when the plugin does not declare the hook.
    const HookHandler* handler_for(std::string_view hook) const;
};

json::Form<PluginMetadata> describe(json::Tag<PluginMetadata>);
json::Form<PluginManifest> describe(json::Tag<PluginManifest>);

} // namespace zorv::plugin
