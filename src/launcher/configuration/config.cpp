#include "launcher/configuration/config.h"

#include "base/files.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "common/identifier.h"
#include "common/launcher_version.h"
#include "config/inheritance.h"
#include "launcher/configuration/config_file.h"
#include "launcher/configuration/config_hook_context.h"
#include "launcher/configuration/repositories.h"
#include "launcher/plugin_services/auth.h"
#include "launcher/plugin_services/contributions.h"
#include "pkg/registry.h"
#include "plugin/hooks.h"

#include <algorithm>

namespace zorv::launcher {
namespace {

namespace hooks = plugin::hooks;
using config::ConfigDeser;

/// What a launcher writes there, such as "0.0.1-beta" or "1.2.0+build.5".
bool is_version_text(std::string_view text) {
    constexpr std::string_view allowed =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-+_~";
    return text.find_first_not_of(allowed) == std::string_view::npos &&
           compare_versions(text, launcher_version) != std::partial_ordering::unordered;
}

/// Warns if a later launcher has used these files; otherwise records that this one has.
void check_files_version(const Paths& paths, LauncherOutput& output) {
    // Left as it is, a file that names no version would never be written again, nor say why.
    const json::TextForm<std::string> version_text{[](std::string_view text) {
                                                       const auto stored = trim_end(text);
                                                       if (!is_version_text(stored))
                                                           fail("The text names no launcher's version");
                                                       return std::string{stored};
                                                   },
                                                   [](const std::string& version) { return version; }};
    json::update_file<std::string>(paths.internal / "zorv_version",
                                   {.options = {}},
                                   json::IfDamaged::start_anew(warnings_to(output)),
                                   version_text,
                                   [&](std::string& stored) {
                                       const auto order =
                                           compare_versions(stored.empty() ? "0" : stored, launcher_version);
                                       if (std::is_gt(order))
                                           output.show(TextKind::Warning,
                                                       msg::FilesVersionTooNew,
                                                       ph::current = stored,
                                                       ph::new_ = launcher_version);
                                       else if (std::is_lt(order))
                                           stored = launcher_version;
                                   });
}

void warn_about_generic_packages(const ConfigDeser& document, LauncherOutput& output) {
    const auto has_generic = [](const config::PackageList& list) {
        return std::ranges::any_of(list, [](const auto& entry) { return !entry.get_request().repository; });
    };
    const auto in_instance = [&](const auto& entry) { return has_generic(entry.second.packages); };
    const auto in_template = [&](const auto& entry) {
        const auto& lists = entry.second.packages;
        return has_generic(lists.global) || has_generic(lists.client) || has_generic(lists.server);
    };
    if (std::ranges::any_of(document.instances, in_instance))
        output.show(TextKind::Warning, "An instance uses deprecated generic packages");
    else if (std::ranges::any_of(document.templates, in_template))
        output.show(TextKind::Warning, "A template uses deprecated generic packages");
}

auth::AccountManager load_accounts(const ConfigDeser& document, Warnings warnings, LauncherOutput& output) {
    auth::AccountManager accounts;
    for (const auto& [id, account] : document.accounts) {
        if (is_valid_identifier(id))
            accounts.add_account({.id = id, .kind = account.kind});
        else
            output.show(TextKind::Error, fmt::format("Invalid account ID '{}'", id));
    }

    const auto& chosen = document.default_account;
    if (chosen && accounts.get_account(*chosen))
        accounts.choose_account(*chosen);
    else if (chosen)
        output.show(TextKind::Error, fmt::format("Provided default account '{}' does not exist", *chosen));
    else if (warnings == Warnings::Show)
        output.show(TextKind::Warning,
                    document.accounts.empty() ? msg::NoAccountsAvailable : msg::NoDefaultAccount);
    return accounts;
}

/// The file, and then earlier plugins, keep the ids that they have.
template <class Configs>
void add_from_plugins(Configs& configs, std::string_view what,
                      const plugin::Hook<plugin::EmptyArg, Configs>& hook,
                      const plugin::PluginManager& plugins, const Job& job) {
    for (auto& [plugin_id, added] : gather_contributions(plugins,
                                                         hook,
                                                         fmt::format("Failed to add {} from plugins", what),
                                                         fmt::format("Failed to add {} from plugin", what),
                                                         job)) {
        for (auto& [id, settings] : added)
            config::shared_part(settings).source_plugin = plugin_id;
        configs.merge(added);
    }
}

std::vector<Loader> supported_loaders(const plugin::PluginManager& plugins, const Job& job) {
    std::vector<Loader> loaders{Loader::Vanilla};
    for (auto& answer : gather_contributions(
             plugins, hooks::add_supported_loaders, "Failed to get supported loaders from plugins", {}, job))
        std::ranges::move(answer.item, std::back_inserter(loaders));
    return loaders;
}

void build_instances(Config& loaded, config::InstanceConfigs&& configs, const std::vector<Loader>& loaders,
                     const Paths& paths, Warnings warnings, LauncherOutput& output) {
    for (auto& [id, own] : configs) {
        try {
            auto instance = Instance::from_config(
                id, std::move(own), loaded.consolidated_templates, paths.data, loaded.base_template);
            instance.loader_is_supported = std::ranges::find(loaders, instance.loader) != loaders.end();
            if (warnings == Warnings::Show)
                instance.warn_of_settings_without_effect(output);
            loaded.instances.emplace(id, std::move(instance));
        } catch (const std::exception& error) {
            output.show(
                TextKind::Error, msg::InvalidInstanceConfig, ph::instance = id, ph::error = error.what());
        }
    }
}

} // namespace

Config Config::load(const Paths& paths, plugin::PluginManager& plugins, const net::HttpClient& client,
                    Warnings warnings, const Job& job) {
    auto document = open_config_file(paths);
    Config loaded;

    if (warnings == Warnings::Show)
        ignore_failure("the check of the files' version only warns",
                       [&] { check_files_version(paths, job.output); });
    loaded.packages = std::make_shared<pkg::PkgRegistry>(
        list_repositories(document.preferences.repositories, paths, plugins, client, job));
    if (warnings == Warnings::Show)
        warn_about_generic_packages(document, job.output);

    loaded.accounts = load_accounts(document, warnings, job.output);
    loaded.accounts.set_custom_auth_functions(std::make_shared<PluginAuthFunctions>(plugins));

    add_from_plugins(document.instances, "instances", hooks::add_instances, plugins, job);
    add_from_plugins(document.templates, "templates", hooks::add_templates, plugins, job);
    loaded.consolidated_templates =
        config::resolve_templates(document.templates, document.base_template, job.output);
    loaded.base_template = document.base_template.value_or(config::TemplateConfig{});
    build_instances(
        loaded, std::move(document.instances), supported_loaders(plugins, job), paths, warnings, job.output);

    for (const auto& [id, members] : document.instance_groups)
        if (!is_valid_identifier(id))
            job.output.show(TextKind::Error, fmt::format("Invalid ID for instance group '{}'", id));

    loaded.templates = std::move(document.templates);
    loaded.instance_groups = std::move(document.instance_groups);
    loaded.prefs = std::move(document.preferences);
    plugins.set_config_provider(std::make_shared<ConfigHookContext>(loaded, paths, plugins));
    return loaded;
}

} // namespace zorv::launcher
