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
    with_context("Failed to remove plugin JSON", [&] { remove_path(files.lone_manifest); });
    with_context("Failed to remove plugin directory", [&] { remove_path(files.folder); });
}

} // namespace zorv::plugin
