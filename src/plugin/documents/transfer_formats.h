#pragma once

#include "base/json/form.h"
#include "common/package_kinds.h"
#include "common/side.h"
#include "config/instance_config.h"
#include "pkg/addon.h"

#include <optional>
#include <string>
#include <vector>

// What is exchanged as instances are imported, exported and migrated, and as modpacks are installed.

namespace zorv::plugin {

enum class TransferFeatureSupport { Supported, FormatUnsupported, PluginUnsupported };

/// How well each feature of an instance survives one direction of transfer.
struct InstanceTransferFormatDirection {
    TransferFeatureSupport modloader = TransferFeatureSupport::Supported;
    TransferFeatureSupport mods = TransferFeatureSupport::Supported;
    TransferFeatureSupport launch_settings = TransferFeatureSupport::Supported;
};

struct InstanceTransferFormat {
    std::string id;
    std::string name;
    std::optional<std::string> color;
    /// Each is absent when the format does not work in that direction.
    std::optional<InstanceTransferFormatDirection> importing;
    std::optional<InstanceTransferFormatDirection> exporting;
    std::optional<InstanceTransferFormatDirection> migrating;
    bool needs_import_side = false;
};

struct ExportInstanceArg {
    std::string format;
    std::string id;
    config::InstanceConfig config;
    std::string minecraft_version;
    std::optional<std::string> loader_version;
    std::string inst_dir;
    std::string result_path;
};

struct ImportInstanceArg {
    std::string format;
    std::string id;
    std::string source_path;
    std::string result_path;
    std::optional<Side> side;
    std::vector<std::string> minecraft_versions;
};

struct ImportInstanceResult {
    std::string format;
    config::InstanceConfig config;
};

struct CheckMigrationResult {
    std::vector<std::string> instances;
};

struct MigrateInstancesArg {
    std::string format;
    /// Nothing asks for all of them.
    std::optional<std::vector<std::string>> instances;
    /// Link to the other launcher's files and do not copy them.
    bool link = false;
};

struct MigrateInstancesResult {
    std::string format;
    config::InstanceConfigs instances;
};

struct ModpackFormat {
    std::string id;
    std::string name;
    /// The format through which such a modpack is imported as a new instance.
    std::optional<std::string> transfer_format;
};

struct InstallModpackArg {
    std::string format;
    std::string path;
    std::optional<std::string> old_path;
    std::string target_path;
    Side side = Side::Client;
    std::vector<std::string> minecraft_versions;
};

/// A file that a plugin has installed for a modpack.
struct ModpackAddon {
    AddonKind kind = AddonKind::Mod;
    std::string file_name;
    std::optional<std::string> original_path;
    std::vector<std::string> target_paths;
    std::optional<std::string> source;
    pkg::AddonHashes hashes;
};

struct InstallModpackResult {
    std::string name;
    /// Package requests in their text form.
    std::vector<std::string> packages;
    std::vector<ModpackAddon> addons;
};

json::Form<TransferFeatureSupport> describe(json::Tag<TransferFeatureSupport>);
json::Form<InstanceTransferFormatDirection> describe(json::Tag<InstanceTransferFormatDirection>);
json::Form<InstanceTransferFormat> describe(json::Tag<InstanceTransferFormat>);
json::Form<ExportInstanceArg> describe(json::Tag<ExportInstanceArg>);
json::Form<ImportInstanceArg> describe(json::Tag<ImportInstanceArg>);
json::Form<ImportInstanceResult> describe(json::Tag<ImportInstanceResult>);
json::Form<CheckMigrationResult> describe(json::Tag<CheckMigrationResult>);
json::Form<MigrateInstancesArg> describe(json::Tag<MigrateInstancesArg>);
json::Form<MigrateInstancesResult> describe(json::Tag<MigrateInstancesResult>);
json::Form<ModpackFormat> describe(json::Tag<ModpackFormat>);
json::Form<InstallModpackArg> describe(json::Tag<InstallModpackArg>);
json::Form<ModpackAddon> describe(json::Tag<ModpackAddon>);
json::Form<InstallModpackResult> describe(json::Tag<InstallModpackResult>);

} // namespace zorv::plugin
