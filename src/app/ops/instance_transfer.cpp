#include "app/ops/instance_transfer.h"

#include "app/context.h"
#include "app/ops/new_instance.h"
#include "launcher/lifecycle/import_export.h"
#include "plugin/hooks.h"

namespace zorv::app {

std::vector<plugin::InstanceTransferFormat> FetchTransferFormats::run(Context& context) const {
    return context.back.plugins.call(plugin::hooks::add_instance_transfer_formats, context.job)
        .flatten_all_results(context.job);
}

void ImportInstance::run(Context& context) const {
    const auto config = context.load_config();
    const auto& plugins = context.back.plugins;
    const auto formats = launcher::get_transfer_formats(plugins, context.job);
    const launcher::ImportRequest request{id, format, to_path(path), side, context.version_manifest().list};
    filling_new_instance_folder(context.paths.data, id, [&] {
        auto settings = launcher::import_instance(request, formats, config, plugins, context.job);
        context.write_config({launcher::AddInstance{id, std::move(settings)}});
    });
}

void ExportInstance::run(Context& context) const {
    const auto& plugins = context.back.plugins;
    auto config = context.load_config();
    const auto formats = launcher::get_transfer_formats(plugins, context.job);
    launcher::export_instance(
        find_instance(config, id), format, to_path(path), formats, plugins, context.job);
}

std::vector<std::string> CheckMigration::run(Context& context) const {
    return launcher::check_migration(format, context.back.plugins, context.job);
}

void MigrateInstances::run(Context& context) const {
    const auto& plugins = context.back.plugins;
    const auto formats = launcher::get_transfer_formats(plugins, context.job);
    const launcher::MigrationRequest request{format, instances, link};
    std::vector<launcher::ConfigModification> additions;
    for (auto& [id, settings] :
         launcher::migrate_instances(request, formats, context.load_config(), plugins, context.job))
        additions.emplace_back(launcher::AddInstance{id, std::move(settings)});
    context.write_config(additions);
}

} // namespace zorv::app
