/*
 * Maps the documents for importing, exporting and migrating instances, and for installing
 * modpacks, to JSON. Plugins announce their formats with InstanceTransferFormat and ModpackFormat,
 * and the arguments then carry a format string that says which one is meant. Announcements and
 * results default their keys, while arguments require theirs except where the member is optional.
 * ModpackAddon is the exception among the types that a plugin returns, since it has required keys.
 */
#include "plugin/documents/transfer_formats.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::plugin {

// These strings are the JSON spelling and are independent of the enumerators' names, so the two
// can't be derived from each other.
json::Form<TransferFeatureSupport> describe(json::Tag<TransferFeatureSupport>) {
    using enum TransferFeatureSupport;
    return json::enumeration<TransferFeatureSupport>("TransferFeatureSupport",
                                                     {{"supported", Supported},
                                                      {"format_unsupported", FormatUnsupported},
                                                      {"plugin_unsupported", PluginUnsupported}});
}

// A missing key means Supported, since that is each member's initial value, so a plugin lists only
// its limits. For example, an object with just mods set to format_unsupported leaves modloader and
// launch_settings as Supported.
json::Form<InstanceTransferFormatDirection> describe(json::Tag<InstanceTransferFormatDirection>) {
    using T = InstanceTransferFormatDirection;
    return json::record("InstanceTransferFormatDirection",
                        json::defaulted("modloader", &T::modloader),
                        json::defaulted("mods", &T::mods),
                        json::defaulted("launch_settings", &T::launch_settings));
}

// The JSON keys differ from the member names for the three directions because export is a C++
// keyword and can't name a member. An absent import key leaves the optional empty, so that
// direction is not offered, while an empty object there gives a direction with all three features
// Supported.
json::Form<InstanceTransferFormat> describe(json::Tag<InstanceTransferFormat>) {
    using T = InstanceTransferFormat;
    return json::record("InstanceTransferFormat",
                        json::defaulted("id", &T::id),
                        json::defaulted("name", &T::name),
                        json::defaulted("color", &T::color),
                        json::defaulted("import", &T::importing),
                        json::defaulted("export", &T::exporting),
                        json::defaulted("migrate", &T::migrating),
                        json::defaulted("needs_import_side", &T::needs_import_side));
}

// Takes one Minecraft version, that of the instance, where the import and modpack arguments take a
// list under the plural key.
json::Form<ExportInstanceArg> describe(json::Tag<ExportInstanceArg>) {
    using T = ExportInstanceArg;
    return json::record("ExportInstanceArg",
                        json::required("format", &T::format),
                        json::required("id", &T::id),
                        json::required("config", &T::config),
                        json::required("minecraft_version", &T::minecraft_version),
                        json::optional("loader_version", &T::loader_version),
                        json::required("inst_dir", &T::inst_dir),
                        json::required("result_path", &T::result_path));
}

// The side is optional here but required for a modpack install, so an importing plugin has to
// handle its absence. The config is not an input: it comes back in ImportInstanceResult.
json::Form<ImportInstanceArg> describe(json::Tag<ImportInstanceArg>) {
    using T = ImportInstanceArg;
    return json::record("ImportInstanceArg",
                        json::required("format", &T::format),
                        json::required("id", &T::id),
                        json::required("source_path", &T::source_path),
                        json::required("result_path", &T::result_path),
                        json::optional("side", &T::side),
                        json::required("minecraft_versions", &T::minecraft_versions));
}

// Without a config key the result holds a default-constructed config, which can't be told apart
// from one that the plugin sent with default values.
json::Form<ImportInstanceResult> describe(json::Tag<ImportInstanceResult>) {
    using T = ImportInstanceResult;
    return json::record(
        "ImportInstanceResult", json::defaulted("format", &T::format), json::defaulted("config", &T::config));
}

json::Form<CheckMigrationResult> describe(json::Tag<CheckMigrationResult>) {
    return json::record("CheckMigrationResult",
                        json::defaulted("instances", &CheckMigrationResult::instances));
}

// The key link must be present even when false, as the struct's initial value doesn't stand in for
// a required key. Leaving out instances differs from sending an empty list, which names none.
json::Form<MigrateInstancesArg> describe(json::Tag<MigrateInstancesArg>) {
    using T = MigrateInstancesArg;
    return json::record("MigrateInstancesArg",
                        json::required("format", &T::format),
                        json::optional("instances", &T::instances),
                        json::required("link", &T::link));
}

// The key instances holds whole configs here, but plain strings in CheckMigrationResult and
// MigrateInstancesArg.
json::Form<MigrateInstancesResult> describe(json::Tag<MigrateInstancesResult>) {
    using T = MigrateInstancesResult;
    return json::record("MigrateInstancesResult",
                        json::defaulted("format", &T::format),
                        json::defaulted("instances", &T::instances));
}

json::Form<ModpackFormat> describe(json::Tag<ModpackFormat>) {
    using T = ModpackFormat;
    return json::record("ModpackFormat",
                        json::defaulted("id", &T::id),
                        json::defaulted("name", &T::name),
                        json::defaulted("transfer_format", &T::transfer_format));
}

// The optional old_path is the only key that may be missing; code that handles an update has to
// test for it.
json::Form<InstallModpackArg> describe(json::Tag<InstallModpackArg>) {
    using T = InstallModpackArg;
    return json::record("InstallModpackArg",
                        json::required("format", &T::format),
                        json::required("path", &T::path),
                        json::optional("old_path", &T::old_path),
                        json::required("target_path", &T::target_path),
                        json::required("side", &T::side),
                        json::required("minecraft_versions", &T::minecraft_versions));
}

// The record is named Addon, not ModpackAddon like the type, so a search for the type's name won't
// find that text.
json::Form<ModpackAddon> describe(json::Tag<ModpackAddon>) {
    using T = ModpackAddon;
    return json::record("Addon",
                        json::required("kind", &T::kind),
                        json::required("file_name", &T::file_name),
                        json::optional("original_path", &T::original_path),
                        json::required("target_paths", &T::target_paths),
                        json::optional("source", &T::source),
                        json::required("hashes", &T::hashes));
}

// The list of addons may be missing and is then empty, but each addon in it needs its kind,
// file_name, target_paths and hashes. One incomplete entry is thus not excused by the default on
// the list.
json::Form<InstallModpackResult> describe(json::Tag<InstallModpackResult>) {
    using T = InstallModpackResult;
    return json::record("InstallModpackResult",
                        json::defaulted("name", &T::name),
                        json::defaulted("packages", &T::packages),
                        json::defaulted("addons", &T::addons));
}

} // namespace zorv::plugin
