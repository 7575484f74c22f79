#include "launcher/lifecycle/import_export.h"

#include "base/error.h"
#include "base/files.h"
#include "config/ids.h"
#include "launcher/configuration/config.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/data_lock.h"
#include "launcher/instances/lockfile.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <algorithm>

namespace zorv::launcher {
namespace {

using Direction = plugin::InstanceTransferFormatDirection;

const TransferFormats::mapped_type& find_format(const TransferFormats& formats, const std::string& id) {
    const auto found = formats.find(id);
    if (found == formats.end())
        throw Error{"Transfer format does not exist"};
    return found->second;
}

/// Fails if the format does not go in this direction, and else warns of what will be left behind.
void check_direction(const std::optional<Direction>& direction, std::string_view activity,
                     LauncherOutput& output) {
    if (!direction)
        fail("This format or the plugin providing it does not support {}", activity);

    using enum plugin::TransferFeatureSupport;
    for (const auto& [support, feature] :
         {std::pair{direction->launch_settings, &msg::TransferFeatureLaunchSettings},
          std::pair{direction->modloader, &msg::TransferFeatureModloader},
          std::pair{direction->mods, &msg::TransferFeatureMods}}) {
        const auto& warning = support == FormatUnsupported ? msg::TransferFeatureUnsupportedByFormat
                                                           : msg::TransferFeatureUnsupportedByPlugin;
        if (support != Supported)
            output.show(TextKind::Warning, warning, ph::feat = output.text(*feature));
    }
}

[[noreturn]] void refuse_unhandled(const OutputMessage<>& shown, std::string_view activity,
                                   LauncherOutput& output) {
    output.show(TextKind::Error, output.text(shown), MessageLevel::Debug);
    fail("{} plugin did not return a result", activity);
}

/// The absolute path of a file that need not exist yet, in a folder that must.
fs::path resolve_destination(const fs::path& path) {
    if (path_exists(path))
        return platform::real_path(path);
    if (!path.has_filename() || path.filename() == "..")
        throw Error{"Export path does not have a file name"};
    return platform::real_path(platform::folder_of(path)) / path.filename();
}

} // namespace

TransferFormats get_transfer_formats(const plugin::PluginManager& plugins, const Job& job) {
    auto handles = with_context("Failed to get transfer formats from plugins", [&] {
        return plugins.call(plugin::hooks::add_instance_transfer_formats, job);
    });
    TransferFormats formats;
    for (const auto& offer : handles.flatten_all_results_with_ids(job))
        formats.insert_or_assign(offer.item.id, offer);
    return formats;
}

void check_new_instance_id(const std::string& id, const Config& config, const Paths& paths) {
    config::check_instance_id(id);
    // By folder, since on Windows two ids that differ only in case would share one.
    const auto has_same_folder = [&](const auto& entry) {
        return is_same_path(to_path(entry.first), to_path(id));
    };
    if (std::ranges::any_of(config.instances, has_same_folder) ||
        std::ranges::any_of(open_config_file(paths).instances, has_same_folder))
        fail("Instance {} already exists", id);
}

config::InstanceConfig import_instance(const ImportRequest& request, const TransferFormats& formats,
                                       const Config& config, const plugin::PluginManager& plugins,
                                       const Job& job) {
    check_new_instance_id(request.id, config, plugins.paths());
    if (!path_exists(request.source))
        throw Error{"Imported instance file does not exist"};
    const auto& [plugin_id, format] = find_format(formats, request.format);
    if (format.needs_import_side && !request.side)
        throw Error{"This format requires a side to be specified"};
    check_direction(format.importing, "importing", job.output);
    job.output.show(TextKind::Header,
                    msg::StartImportingInstance,
                    ph::instance = request.id,
                    ph::format = format.id,
                    ph::plugin = plugin_id);

    const fs::path folder = config::instance_dir(plugins.paths().data, request.id);
    with_context("Failed to create directory for new instance", [&] { create_folders(folder); });
    const plugin::ImportInstanceArg argument{.format = format.id,
                                             .id = request.id,
                                             .source_path = to_utf8(platform::real_path(request.source)),
                                             .result_path = to_utf8(folder),
                                             .side = request.side,
                                             .minecraft_versions = request.minecraft_versions};

    constexpr std::string_view failure = "Failed to import instance using plugin";
    auto handle = with_context(failure, [&, &plugin_id = plugin_id] {
        return plugins.call_on(plugin_id, plugin::hooks::import_instance, argument, job);
    });
    if (!handle)
        refuse_unhandled(msg::ImportPluginNoResult, "Import", job.output);
    auto imported = with_context(
        failure, [&] { return with_context("Plugin hook failed", [&] { return handle->result(job); }); });
    job.output.show(TextKind::Success, job.output.text(msg::ImportFinished), MessageLevel::Debug);
    return std::move(imported.config);
}

void export_instance(const Instance& instance, const std::string& format_id, const fs::path& destination,
                     const TransferFormats& formats, const plugin::PluginManager& plugins, const Job& job) {
    const auto& [plugin_id, format] = find_format(formats, format_id);
    check_direction(format.exporting, "exporting", job.output);
    if (!is_instance_created(instance.id, plugins.paths(), job.output))
        throw Error{"Instance has not done it's first update and is not ready for transfer"};
    job.output.show(TextKind::StartProcess,
                    msg::StartExportingInstance,
                    ph::instance = instance.id,
                    ph::format = format.id,
                    ph::plugin = plugin_id);

    const auto installed = InstanceLockfile::open(instance, plugins.paths()).contents();
    if (!installed.minecraft_version)
        throw Error{"Version missing. Please update the instance before exporting."};
    if (!instance.game_dir)
        throw Error{"This instance has no game directory and cannot be exported"};
    const plugin::ExportInstanceArg argument{.format = format.id,
                                             .id = instance.id,
                                             .config = instance.config,
                                             .minecraft_version = *installed.minecraft_version,
                                             .loader_version = installed.loader_version,
                                             .inst_dir = to_utf8(*instance.game_dir),
                                             .result_path = to_utf8(resolve_destination(destination))};

    auto handle = with_context("Failed to export instance using plugin", [&, &plugin_id = plugin_id] {
        return plugins.call_on(plugin_id, plugin::hooks::export_instance, argument, job);
    });
    if (!handle)
        refuse_unhandled(msg::ExportPluginNoResult, "Export", job.output);
    handle->result(job);
    job.output.show(TextKind::Success, msg::ExportFinished);
}

std::vector<std::string> check_migration(const std::string& format, const plugin::PluginManager& plugins,
                                         const Job& job) {
    const auto answer = plugins.call(plugin::hooks::check_migration, format, job).first_some_result(job);
    return answer ? answer->instances : std::vector<std::string>{};
}

config::InstanceConfigs migrate_instances(const MigrationRequest& request, const TransferFormats& formats,
                                          const Config& config, const plugin::PluginManager& plugins,
                                          const Job& job) {
    const auto& [plugin_id, format] = find_format(formats, request.format);
    check_direction(format.migrating, "migration", job.output);
    job.output.show(
        TextKind::StartProcess, msg::StartMigratingInstances, ph::format = format.id, ph::plugin = plugin_id);

    plugin::MigrateInstancesArg argument{.format = format.id, .link = request.link};
    if (!request.instances.empty())
        argument.instances = request.instances;
    auto handle = with_context("Failed to import instances using plugin", [&, &plugin_id = plugin_id] {
        return plugins.call_on(plugin_id, plugin::hooks::migrate_instances, argument, job);
    });
    if (!handle)
        refuse_unhandled(msg::ImportPluginNoResult, "Migration", job.output);

    auto instances = handle->result(job).instances;
    for (auto& [id, settings] : instances) {
        check_new_instance_id(id, config, plugins.paths());
        settings.imported = true;
    }
    job.output.show(TextKind::Success, msg::MigrationFinished);
    return instances;
}

} // namespace zorv::launcher
