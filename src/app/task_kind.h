#pragma once

#include "common/window_text.h"

#include <optional>
#include <string>

namespace zorv::app {

/// What a long operation is called while it runs and when it ends.
struct TaskKind {
    enum class Type {
        LaunchInstance,
        UpdateInstance,
        UpdateInstancePackages,
        UpdateInstanceModpack,
        DeleteInstance,
        InstallPackage,
        ImportInstance,
        ExportInstance,
        MigrateInstances,
        SearchPackages,
        FetchRemotePlugins,
        InstallPlugin,
        FetchPluginVersions,
        InstallDefaultPlugins,
        LoginAccount,
        LoginFirstAccount,
        FetchLoaderVersions,
        OneClickInstall,
        EnsureJava,
        Opening,
        CustomAction,
    };
    using enum Type;

    Type type = Opening;
    /// The instance id or the version, for the types whose texts name one.
    std::string subject{};

    /// What is under way, as the log says it.
    std::string progress_text() const;
    std::string failure_text() const;
    /// Only the kinds that have one get a toast for their outcome.
    std::optional<std::string> success_text() const;
    /// The same texts, for the window to say in its language.
    WindowSaying progress_saying() const;
    WindowSaying failure_saying() const;
    std::optional<WindowSaying> success_saying() const;
    /// For the log: `LaunchInstance("id")`.
    std::string debug_form() const;
    /// Whether the task indicator invites the player to cancel it.
    bool offers_cancel() const;
    /// Whether it updates the instance that it names, and so fetches its packages.
    bool updates_instance() const {
        return type == LaunchInstance || type == UpdateInstance || type == UpdateInstancePackages ||
               type == UpdateInstanceModpack;
    }

    auto operator<=>(const TaskKind&) const = default;
};

} // namespace zorv::app
