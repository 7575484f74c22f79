#pragma once

#include "common/job.h"

#include <optional>
#include <string>

namespace zorv::plugin {

class PluginManager;

/// Installs and enables the plugin in a ZIP archive, under `id` or else the id in its manifest. An earlier
/// installation is replaced only once the archive has proved sound. The plugin is loaded by the next reload.
void install_plugin_from_zip(const std::optional<std::string>& id, std::string zip, PluginManager& plugins,
                             const Job& job);

} // namespace zorv::plugin
