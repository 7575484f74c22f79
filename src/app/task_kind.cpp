#include "app/task_kind.h"

#include "base/text.h"

#include <fmt/format.h>

#include <array>

namespace zorv::app {
namespace {

struct Texts {
    std::string_view name;
    std::string_view progress;
    std::string_view success;
    std::string_view failure;
    bool offers_cancel = false;
};

constexpr bool cancellable = true;

// In the order of `TaskKind::Type`; "{}" stands for the subject.
// clang-format off
constexpr auto texts = std::to_array<Texts>({
    {"LaunchInstance", "Launching instance {}", "Launched!", "Failed to launch instance {}", cancellable},
    {"UpdateInstance", "Updating instance {}", "Instance updated", "Failed to update instance {}", cancellable},
    {"UpdateInstancePackages", "Updating packages for {}", "Packages updated",
     "Failed to update packages for {}", cancellable},
    {"UpdateInstanceModpack", "Updating modpack for {}", "Modpack updated",
     "Failed to update modpack for {}", cancellable},
    {"DeleteInstance", "Deleting instance", "", "Failed to delete instance"},
    {"InstallPackage", "Installing package", "Package installed", "Failed to install package"},
    {"ImportInstance", "Importing instance", "Instance imported", "Failed to import instance"},
    {"ExportInstance", "Exporting instance", "Instance exported", "Failed to export instance"},
    {"MigrateInstances", "Migrating instances", "Instances migrated", "Failed to migrate instances"},
    {"SearchPackages", "Searching packages", "", "Failed to search packages"},
    {"FetchRemotePlugins", "Fetching plugins", "", "Failed to fetch plugins"},
    {"InstallPlugin", "Installing plugin", "Plugin installed", "Failed to install plugin"},
    {"FetchPluginVersions", "Fetching plugin versions", "", "Failed to fetch plugin versions"},
    {"InstallDefaultPlugins", "Installing plugins", "Plugins installed", "Failed to install plugins", cancellable},
    {"LoginAccount", "Logging in", "Logged in", "Failed to log in", cancellable},
    {"LoginFirstAccount", "Logging in", "Logged in", "Failed to log in", cancellable},
    {"FetchLoaderVersions", "Fetching loader versions", "", "Failed to fetch loader versions"},
    {"OneClickInstall", "Setting up Minecraft {}", "Minecraft {} is ready to play",
     "Failed to set up Minecraft {}", cancellable},
    {"EnsureJava", "Preparing Java {}", "Java {} is ready", "Failed to install Java {}", cancellable},
    {"Opening", "Opening", "", "Failed to open"},
    {"CustomAction", "Running", "", "Failed to run action"},
});
// clang-format on
static_assert(texts.size() == static_cast<std::size_t>(TaskKind::CustomAction) + 1);

const Texts& texts_of(TaskKind::Type type) {
    return texts[static_cast<std::size_t>(type)];
}

} // namespace

std::string TaskKind::progress_text() const {
    return replace_all(texts_of(type).progress, "{}", subject);
}

std::string TaskKind::failure_text() const {
    return replace_all(texts_of(type).failure, "{}", subject);
}

std::optional<std::string> TaskKind::success_text() const {
    const auto text = texts_of(type).success;
    return text.empty() ? std::nullopt : std::optional{replace_all(text, "{}", subject)};
}

std::string TaskKind::debug_form() const {
    const auto& row = texts_of(type);
    return contains(row.progress, "{}") ? fmt::format("{}({:?})", row.name, subject) : std::string{row.name};
}

bool TaskKind::offers_cancel() const {
    return texts_of(type).offers_cancel;
}

} // namespace zorv::app
