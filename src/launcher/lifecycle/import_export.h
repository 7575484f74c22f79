#pragma once

#include "base/safe_paths.h"
#include "common/job.h"
#include "common/side.h"
#include "config/instance_config.h"
#include "plugin/documents/transfer_formats.h"
#include "plugin/handles.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Instances move between this launcher and others only through formats that plugins offer. Nothing here
// writes the configuration: the caller adds what an import or a migration returns.

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

struct Config;
struct Instance;

/// By format id.
using TransferFormats = std::map<std::string, plugin::FromPlugin<plugin::InstanceTransferFormat>>;

/// Of two formats with one id, the later plugin's counts.
TransferFormats get_transfer_formats(const plugin::PluginManager& plugins, const Job& job);

/// Fails unless `id` is valid and no instance has it, not even one that `config` had to leave out.
void check_new_instance_id(const std::string& id, const Config& config, const Paths& paths);

struct ImportRequest {
    /// The id of the new instance.
    std::string id{};
    std::string format{};
    /// A file or a folder.
    fs::path source{};
    std::optional<Side> side{};
    /// Every Minecraft version, oldest first.
    std::vector<std::string> minecraft_versions{};
};

/// Has the format's plugin fill the new instance's folder, and returns the instance's settings.
config::InstanceConfig import_instance(const ImportRequest& request, const TransferFormats& formats,
                                       const Config& config, const plugin::PluginManager& plugins,
                                       const Job& job);

/// Has the format's plugin write the instance, which must have been updated once, to `destination`.
void export_instance(const Instance& instance, const std::string& format, const fs::path& destination,
                     const TransferFormats& formats, const plugin::PluginManager& plugins, const Job& job);

/// The names of the instances that the launcher behind `format` has on this computer.
std::vector<std::string> check_migration(const std::string& format, const plugin::PluginManager& plugins,
                                         const Job& job);

struct MigrationRequest {
    std::string format{};
    /// Names from `check_migration`; all of them when empty.
    std::vector<std::string> instances{};
    /// Link to the other launcher's files and do not copy them.
    bool link = false;
};

/// Has the format's plugin take over another launcher's instances, and returns their settings under ids that
/// are valid and free.
config::InstanceConfigs migrate_instances(const MigrationRequest& request, const TransferFormats& formats,
                                          const Config& config, const plugin::PluginManager& plugins,
                                          const Job& job);

} // namespace zorv::launcher
