/*
 * Ties each hook's name and version to C++ types, so that the compiler checks both what a caller
 * passes and what it gets back. A caller hands one of these constants to `PluginManager::call` or
 * `call_on`, which writes the argument as JSON and, through `erased()`, passes on functions that
 * read the answer as the result type. The result type also decides which combinations of
 * `HookHandles` fit: a list can be flattened, and an optional suits `first_some_result`.
 */
#pragma once

#include "game/version_entry.h"
#include "plugin/documents/account_services.h"
#include "plugin/documents/configuration.h"
#include "plugin/documents/controls.h"
#include "plugin/documents/custom_repositories.h"
#include "plugin/documents/instance_setup.h"
#include "plugin/documents/java_services.h"
#include "plugin/documents/transfer_formats.h"
#include "plugin/documents/window.h"
#include "plugin/hook.h"

#include <optional>
#include <string>
#include <vector>

/// Every hook: its argument, its result, its name and, unless that is 1, its version. All four are promises
/// to plugins, which `docs/plugins.md` repeats.
namespace zorv::plugin::hooks {

// The answers of several plugins can be joined: with ["a"] from one and ["b", "c"] from the next,
// `flatten_all_results` gives a, b, c.
template <class Item>
using List = std::vector<Item>;
/// A plugin answers null to leave the matter to the others.
template <class Answer>
using OrNull = std::optional<Answer>;

// Loading
inline constexpr Hook<Nothing, Nothing> on_load{"on_load"};
// `PluginManager::add` uses this after `on_load` on the same plugin. An `ExecuteHandler` for it
// becomes a `Worker` that the manager keeps; no other kind of handler does.
inline constexpr Hook<Nothing, Nothing> start_worker{"start_worker"};

// Configuration
inline constexpr Hook<EmptyArg, config::InstanceConfigs> add_instances{"add_instances"};
inline constexpr Hook<EmptyArg, config::TemplateConfigs> add_templates{"add_templates"};
// The answer carries nothing, yet a caller must take the result to wait for the plugin and to
// learn of a failure.
inline constexpr Hook<InstanceConfigHookArg, Nothing> save_instance_config{"save_instance_config"};
inline constexpr Hook<TemplateConfigHookArg, Nothing> save_template_config{"save_template_config"};
inline constexpr Hook<InstanceConfigHookArg, Nothing> delete_instance{"delete_instance"};
inline constexpr Hook<GetInstanceLogsArg, List<std::string>> get_instance_logs{"get_instance_logs"};
// A string has no null with which a plugin could pass, and `first_some_result` does not compile
// for it, as `std::string` does not convert to bool.
inline constexpr Hook<GetInstanceLogArg, std::string> get_instance_log{"get_instance_log"};
inline constexpr Hook<AddInstanceConfigControlsArg, AddInstanceConfigControlsResult>
    add_instance_config_controls{"add_instance_config_controls"};

// Versions, loaders and Java
inline constexpr Hook<UpdateDepth, List<game::VersionEntry>> add_versions{"add_versions", 2};
inline constexpr Hook<Nothing, List<Loader>> add_supported_loaders{"add_supported_loaders", 2};
inline constexpr Hook<GetLoaderVersionsArg, List<std::string>> get_loader_versions{"get_loader_versions"};
inline constexpr Hook<Nothing, List<JavaTypeInfo>> add_java_types{"add_java_types"};
// With the answers null, X and Y, in the order of the handles, `first_some_result` returns X and
// never asks for the result of the third.
inline constexpr Hook<InstallCustomJavaArg, OrNull<InstallCustomJavaResult>> install_custom_java{
    "install_custom_java"};

// Accounts
inline constexpr Hook<Nothing, List<AccountTypeInfo>> add_account_types{"add_account_types"};
inline constexpr Hook<HandleAuthArg, HandleAuthResult> handle_auth{"handle_auth"};
inline constexpr Hook<GetAccountCosmeticsArg, GetAccountCosmeticsResult> get_account_cosmetics{
    "get_account_cosmetics"};
inline constexpr Hook<UploadSkinArg, Nothing> upload_skin{"upload_skin"};
inline constexpr Hook<ActivateCapeArg, Nothing> activate_cape{"activate_cape"};

// Set-up
inline constexpr Hook<OnInstanceSetupArg, OnInstanceSetupResult> on_instance_setup{"on_instance_setup", 5};
// Shares both document types with `on_instance_setup` but not its version: that hook is at 5 and
// this one at 1. A change to the argument type touches `remove_loader` too.
inline constexpr Hook<OnInstanceSetupArg, OnInstanceSetupResult> after_instance_setup{"after_instance_setup"};
inline constexpr Hook<OnInstanceSetupArg, Nothing> remove_loader{"remove_loader"};
inline constexpr Hook<AfterPackagesInstalledArg, Nothing> after_packages_installed{"after_packages_installed",
                                                                                   2};

// Launch
inline constexpr Hook<InstanceLaunchArg, OrNull<ReplaceInstanceLaunchResult>> replace_instance_launch{
    "replace_instance_launch", 2};
inline constexpr Hook<InstanceLaunchArg, Nothing> on_instance_launch{"on_instance_launch", 2};
inline constexpr Hook<InstanceLaunchArg, Nothing> while_instance_launch{"while_instance_launch", 2};
inline constexpr Hook<InstanceLaunchArg, Nothing> on_instance_stop{"on_instance_stop", 2};
// Takes the same argument type as the four launch hooks above, which are at version 2, while this
// one is at 1.
inline constexpr Hook<InstanceLaunchArg, Nothing> update_world_files{"update_world_files"};

// Transfer and modpacks
inline constexpr Hook<Nothing, List<InstanceTransferFormat>> add_instance_transfer_formats{
    "add_instance_transfer_formats"};
inline constexpr Hook<ExportInstanceArg, Nothing> export_instance{"export_instance", 3};
inline constexpr Hook<ImportInstanceArg, ImportInstanceResult> import_instance{"import_instance", 2};
/// The argument is the id of a transfer format.
inline constexpr Hook<std::string, OrNull<CheckMigrationResult>> check_migration{"check_migration"};
inline constexpr Hook<MigrateInstancesArg, MigrateInstancesResult> migrate_instances{"migrate_instances", 2};
// `Nothing` is an empty type, so the overload of `call` without an argument serves here.
inline constexpr Hook<Nothing, List<ModpackFormat>> add_modpack_formats{"add_modpack_formats"};
inline constexpr Hook<InstallModpackArg, InstallModpackResult> install_modpack{"install_modpack"};

// Packages
inline constexpr Hook<Nothing, List<AddCustomPackageRepositoriesResult>> add_custom_package_repositories{
    "add_custom_package_repositories"};
inline constexpr Hook<SearchCustomPackageRepositoryArg, pkg::PackageSearchResults>
    search_custom_package_repository{"search_custom_package_repository"};
inline constexpr Hook<QueryCustomPackageRepositoryArg, OrNull<pkg::CustomRepoQueryResult>>
    query_custom_package_repository{"query_custom_package_repository"};
inline constexpr Hook<PreloadPackagesArg, Nothing> preload_packages{"preload_packages"};
inline constexpr Hook<pkg::CustomPackageInstructionArg, pkg::CustomPackageInstructionResult>
    custom_package_instruction{"custom_package_instruction"};

// The window
inline constexpr Hook<Nothing, List<Theme>> add_themes{"add_themes"};
inline constexpr Hook<Nothing, List<DropdownButton>> add_dropdown_buttons{"add_dropdown_buttons"};
inline constexpr Hook<GetPopupArg, Popup> get_popup{"get_popup"};
// The answer stays plain JSON, so its shape is for the caller to check.
inline constexpr Hook<CustomActionArg, json::Value> custom_action{"custom_action"};

} // namespace zorv::plugin::hooks
