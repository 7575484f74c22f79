#include "plugin/plugin_files.h"

#include "base/error.h"
#include "base/files.h"
#include "plugin/manifest.h"

namespace zorv::plugin {

PluginFiles::PluginFiles(std::string_view id, const fs::path& plugins_dir)
    : folder{plugins_dir / to_path(id)}, lone_manifest{plugins_dir / to_path(std::string{id} + ".json")} {}

fs::path PluginFiles::manifest() const {
    return path_exists(lone_manifest) ? lone_manifest : folder / manifest_file_name;
}

void require_plain_id(std::string_view id) {
    if (!is_plain_name(id))
        fail("Invalid plugin ID '{}'", id);
}

void remove_plugin_files(std::string_view id, const fs::path& plugins_dir) {
    require_plain_id(id);
    const PluginFiles files{id, plugins_dir};
    // Both beneath the plugins folder as it was opened, whatever takes its place between the two.
    const auto folder = with_context("Failed to remove plugin directory",
                                     [&] { return platform::OpenFolder::try_open(plugins_dir); });
    if (!folder)
        return;
    with_context("Failed to remove plugin JSON",
                 [&] { folder->remove_tree(files.lone_manifest.filename()); });
    with_context("Failed to remove plugin directory", [&] { folder->remove_tree(files.folder.filename()); });
}

} // namespace zorv::plugin
