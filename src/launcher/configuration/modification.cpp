#include "launcher/configuration/modification.h"

#include "base/error.h"
#include "base/text.h"
#include "config/ids.h"
#include "launcher/configuration/config_file.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <algorithm>
#include <concepts>

namespace zorv::launcher {
namespace {

using config::ConfigDeser;

/// Where each kind of settings lives, and what messages call it.
template <class Settings>
struct Section;

template <>
struct Section<config::AccountConfig> {
    static constexpr std::string_view name = "Account";
    static constexpr auto entries = &ConfigDeser::accounts;
};

template <>
struct Section<config::InstanceConfig> {
    static constexpr std::string_view name = "Instance";
    static constexpr auto entries = &ConfigDeser::instances;
    static constexpr auto save_hook = plugin::hooks::save_instance_config;
};

template <>
struct Section<config::TemplateConfig> {
    static constexpr std::string_view name = "Template";
    static constexpr auto entries = &ConfigDeser::templates;
    static constexpr auto save_hook = plugin::hooks::save_template_config;
};

template <class Settings>
std::string noun() {
    return to_ascii_lower(Section<Settings>::name);
}

/// A new id is held to the rule of new ids; one that the file has already, to the rule it was loaded by, so
/// that what loads can be saved.
template <class Settings>
void store(ConfigDeser& document, const std::string& id, const Settings& settings) {
    auto& entries = document.*Section<Settings>::entries;
    const bool is_stored = entries.contains(id);
    if constexpr (std::same_as<Settings, config::TemplateConfig>)
        is_stored ? config::check_stored_template_id(id) : config::check_template_id(id);
    else if constexpr (std::same_as<Settings, config::InstanceConfig>)
        is_stored ? config::check_stored_instance_id(id) : config::check_instance_id(id);
    else if (config::is_blank_id(id))
        fail("Invalid {} ID '{}'", noun<Settings>(), id);
    entries.insert_or_assign(id, settings);
}

void apply(ConfigDeser& document, const AddAccount& add) {
    store(document, add.id, add.account);
}

template <class Settings>
void apply(ConfigDeser& document, const Add<Settings>& add) {
    if ((document.*Section<Settings>::entries).contains(add.id))
        fail("{} {} already exists", Section<Settings>::name, add.id);
    store(document, add.id, add.settings);
}

template <class Settings>
void apply(ConfigDeser& document, const Modify<Settings>& modify) {
    const auto& shared = config::shared_part(modify.settings);
    if (shared.source_plugin && !shared.is_editable)
        fail("Plugin {} is not editable", noun<Settings>());
    store(document, modify.id, modify.settings);
}

template <class Settings>
void apply(ConfigDeser& document, const Remove<Settings>& remove) {
    (document.*Section<Settings>::entries).erase(remove.id);
}

void apply(ConfigDeser& document, const AddPackage& add) {
    const auto instance = document.instances.find(add.instance_id);
    if (instance == document.instances.end())
        fail("Unknown instance '{}'", add.instance_id);
    config::add_or_replace_package(instance->second.packages, add.package);
}

template <class Change>
concept CarriesSettings = requires(const Change& change) {
    change.settings;
};

bool is_for_plugin(const ConfigModification& modification) {
    const auto has_owner = []<class Change>(const Change& change) {
        if constexpr (CarriesSettings<Change>)
            return config::shared_part(change.settings).source_plugin.has_value();
        else
            return false;
    };
    return std::visit(has_owner, modification);
}

template <class Settings>
void save_through_plugin(const std::string& id, const Settings& settings,
                         const plugin::PluginManager& plugins, const Job& job) {
    const auto& owner = *config::shared_part(settings).source_plugin;
    auto handle = plugins.call_on(owner, Section<Settings>::save_hook, {id, settings}, job);
    if (!handle)
        fail("Plugin '{}' does not support saving {}s", owner, noun<Settings>());
    handle->result(job);
}

} // namespace

void write_modified_config(const std::vector<ConfigModification>& modifications, const Paths& paths,
                           const plugin::PluginManager& plugins, const Job& job) {
    const auto apply_to = [](ConfigDeser& document, const ConfigModification& modification) {
        std::visit([&](const auto& change) { apply(document, change); }, modification);
    };
    const auto hand_over = [&]<class Change>(const Change& change) {
        if constexpr (CarriesSettings<Change>)
            save_through_plugin(change.id, change.settings, plugins, job);
    };

    if (std::ranges::any_of(modifications, is_for_plugin)) {
        // What a plugin has saved cannot be taken back, so everything is tried on a copy first.
        auto rehearsal = open_config_file(paths);
        for (const auto& modification : modifications)
            apply_to(rehearsal, modification);
        for (const auto& modification : modifications)
            if (is_for_plugin(modification))
                std::visit(hand_over, modification);
    }

    edit_config_file(paths, [&](ConfigDeser& document) {
        for (const auto& modification : modifications)
            if (!is_for_plugin(modification))
                apply_to(document, modification);
    });
}

} // namespace zorv::launcher
