#pragma once

#include "app/operation.h"
#include "app/ops/items.h"
#include "common/window_text.h"
#include "pkg/repo/index.h"
#include "plugin/documents/account_services.h"
#include "plugin/documents/java_services.h"
#include "plugin/documents/window.h"

namespace zorv::app {

struct RunCustomAction {
    std::string plugin;
    plugin::CustomActionArg action;

    json::Value run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::CustomAction},
                .toasts = Toasts::said(saying(window_msg::FailedToRunAction)),
                .toasts_messages = true,
                .changes = InvalidateTarget::Items};
    }
};

/// Yields the popup, for the caller to show.
struct OpenCustomPopup {
    std::string plugin;
    std::string id;
    std::optional<std::string> related_id{};

    plugin::Popup run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::Opening}, .toasts_messages = true}; }
};

struct FetchDropdownButtons {
    plugin::DropdownButtonLocation location{};

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<plugin::DropdownButton> run(Context& context) const;
    bool operator==(const FetchDropdownButtons&) const = default;
};

struct FetchInstanceControls {
    std::optional<std::string> id;
    ConfigKind kind = ConfigKind::Instance;
    /// The configuration's source plugin.
    std::optional<std::string> plugin;

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<plugin::Control> run(Context& context) const;
    bool operator==(const FetchInstanceControls&) const = default;
};

/// Vanilla, then the plugins' loaders.
struct FetchSupportedLoaders {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    static constexpr std::chrono::seconds fresh_for{30};
    std::vector<Loader> run(Context& context) const;
    bool operator==(const FetchSupportedLoaders&) const = default;
};

struct FetchLoaderVersions {
    Loader loader;
    std::optional<std::string> minecraft_version;

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<std::string> run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::FetchLoaderVersions}}; }
    bool operator==(const FetchLoaderVersions&) const = default;
};

struct FetchJavaTypes {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<plugin::JavaTypeInfo> run(Context& context) const;
    bool operator==(const FetchJavaTypes&) const = default;
};

struct FetchAccountTypes {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<plugin::AccountTypeInfo> run(Context& context) const;
    bool operator==(const FetchAccountTypes&) const = default;
};

/// None at all, when any plugin fails to give its own.
struct FetchPluginThemes {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<plugin::Theme> run(Context& context) const;
    bool operator==(const FetchPluginThemes&) const = default;
};

/// How the built-in repositories and the plugins' present themselves, by id. Never fails.
struct FetchRepositoryMetadata {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::map<std::string, pkg::RepoMetadata> run(Context& context) const;
    bool operator==(const FetchRepositoryMetadata&) const = default;
};

} // namespace zorv::app
