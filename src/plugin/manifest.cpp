#include "plugin/manifest.h"

#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/json/record_file.h"

namespace zorv::plugin {

PluginManifest PluginManifest::load(const fs::path& file) {
    return json::read_file<PluginManifest>(file, {.open_context = "Failed to open file"});
}

const HookHandler* PluginManifest::handler_for(std::string_view hook) const {
    const auto found = hooks.find(hook);
    return found == hooks.end() ? nullptr : &found->second;
}

json::Form<PluginMetadata> describe(json::Tag<PluginMetadata>) {
    return json::record("PluginMetadata",
                        json::optional("name", &PluginMetadata::name),
                        json::optional("description", &PluginMetadata::description),
                        json::optional("documentation", &PluginMetadata::documentation));
}

static json::Form<SpecificSubcommand> describe(json::Tag<SpecificSubcommand>) {
    return json::record("SpecificSubcommand",
                        json::required("supercommand", &SpecificSubcommand::supercommand),
                        json::required("description", &SpecificSubcommand::description))
        .without_array_form();
}

static json::Form<PluginProvidedSubcommand> describe(json::Tag<PluginProvidedSubcommand>) {
    return json::untagged<PluginProvidedSubcommand>("PluginProvidedSubcommand");
}

json::Form<PluginManifest> describe(json::Tag<PluginManifest>) {
    using T = PluginManifest;
    return json::record("PluginManifest",
                        json::optional("id", &T::id),
                        json::flattened(&T::metadata),
                        json::optional("version", &T::version),
                        json::optional("zorv_version", &T::zorv_version).alias("pelq_version"),
                        json::defaulted("hooks", &T::hooks),
                        json::defaulted("dependencies", &T::dependencies),
                        json::optional("install_message", &T::install_message),
                        json::defaulted("uninstall_dirs", &T::uninstall_dirs),
                        json::optional("protocol_version", &T::protocol_version),
                        json::defaulted("raw_transfer", &T::raw_transfer),
                        json::defaulted("supports_instance_creation", &T::supports_instance_creation),
                        json::defaulted("supports_template_creation", &T::supports_template_creation),
                        json::defaulted("subcommands", &T::subcommands));
}

} // namespace zorv::plugin
