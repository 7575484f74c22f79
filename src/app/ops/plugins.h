#pragma once

#include "app/operation.h"
#include "common/window_text.h"
#include "plugin/manifest.h"

#include <array>

namespace zorv::app {

struct PluginInfo {
    std::string id;
    std::optional<std::string> version;
    plugin::PluginMetadata metadata;
    bool enabled = false;
    bool official = false;
};

/// What is in the plugins folder, loaded or not.
struct FetchLocalPlugins {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<PluginInfo> run(Context& context) const;
    bool operator==(const FetchLocalPlugins&) const = default;
};

/// The verified plugins.
struct FetchRemotePlugins {
    std::vector<PluginInfo> run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::FetchRemotePlugins}}; }
    bool operator==(const FetchRemotePlugins&) const = default;
};

struct FetchPluginVersions {
    std::string id;

    std::vector<std::string> run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::FetchPluginVersions},
                .toasts = Toasts::said(saying(window_msg::FailedToFetchPluginVersions))};
    }
    bool operator==(const FetchPluginVersions&) const = default;
};

/// The loaded plugins that can create instances, or templates.
struct FetchConfigCreationPlugins {
    bool for_templates = false;

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<PluginInfo> run(Context& context) const;
    bool operator==(const FetchConfigCreationPlugins&) const = default;
};

// The changes below reload the plugins before they end.

struct EnablePlugin {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToEnablePlugin),
                                       saying(window_msg::PluginEnabled))};
    }
};

struct DisablePlugin {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToDisablePlugin),
                                       saying(window_msg::PluginDisabled))};
    }
};

struct InstallPlugin {
    std::string id;
    std::optional<std::string> version{};

    void run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::InstallPlugin}}; }
};

struct UninstallPlugin {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToUninstallPlugin),
                                       saying(window_msg::PluginUninstalled))};
    }
};

inline constexpr auto default_plugins = std::to_array<std::string_view>({"fabric_quilt",
                                                                         "forge",
                                                                         "modrinth",
                                                                         "smithed",
                                                                         "curseforge",
                                                                         "multimc_transfer",
                                                                         "xmcl_transfer",
                                                                         "mojang_transfer",
                                                                         "themes"});

/// Installs as many of them as it can, and then fails if there were any that it could not, naming those.
struct InstallDefaultPlugins {
    void run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::InstallDefaultPlugins}}; }
};

} // namespace zorv::app
