#pragma once

#include "base/safe_paths.h"

#include <string_view>

namespace zorv::plugin {

/// Where the files of the plugin with some id are, or would be.
struct PluginFiles {
    PluginFiles(std::string_view id, const fs::path& plugins_dir);

    fs::path folder;
    /// The outdated form: a manifest beside the folders. Where it exists, it counts and the folder does not.
    fs::path lone_manifest;

    /// The manifest that counts, whether it exists or not.
    fs::path manifest() const;
};

/// Fails unless `id` names exactly one entry of the plugins folder.
void require_plain_id(std::string_view id);

/// Removes both forms, where they exist. End the plugin's worker first: `PluginManager::stop_worker`.
void remove_plugin_files(std::string_view id, const fs::path& plugins_dir);

} // namespace zorv::plugin
