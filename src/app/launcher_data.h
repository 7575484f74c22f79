#pragma once

#include "base/json/record_file.h"
#include "common/message.h"
#include "pkg/resolution_error.h"
#include "plugin/documents/controls.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace zorv::app {

/// The path of an image file.
struct InstanceIcon {
    std::string path;
};

using ConfigRef = std::pair<std::string, plugin::ConfigKind>;

/// What the interface remembers between runs: `launcher_data.json` in the internal folder.
struct LauncherData {
    bool launcher_opened_before = false;
    std::vector<InstanceIcon> saved_instance_icons;
    std::set<std::string> pinned_instances;
    std::optional<std::string> current_account;
    std::optional<std::string> last_repository;
    std::map<std::string, pkg::ResolutionError> last_resolution_errors;
    std::optional<ConfigRef> last_added_package;
    std::optional<ConfigRef> last_opened_instance;
    std::optional<std::string> base_theme;
    std::vector<std::string> overlay_themes;
    double zoom = 1.0;
    std::optional<std::string> custom_minecraft_dir;

    static std::filesystem::path path(const std::filesystem::path& folder);
    /// The defaults when there is no file. A failure names the file and says that it is not needed to play.
    static LauncherData read(const std::filesystem::path& folder);
    /// Reads the file, lets `change` alter it and writes it back where that changed it; whether it wrote.
    static bool change(const std::filesystem::path& folder, const std::function<void(LauncherData&)>& change,
                       const json::IfDamaged& if_damaged);

    /// `what`, such as "Failed to open launcher data: ", and the outermost reason of `failure`, a failed read
    /// or write of the file, as an error that carries the failure. The sentence that names the file and what
    /// to do stands on its own line above.
    static MessageContents failure_message(std::string_view what, const Error& failure);
};

json::Form<InstanceIcon> describe(json::Tag<InstanceIcon>);
json::Form<LauncherData> describe(json::Tag<LauncherData>);

} // namespace zorv::app
