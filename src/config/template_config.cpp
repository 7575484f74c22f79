#include "config/template_config.h"

#include "base/json/record.h"
#include "config/merging.h"
#include "config/short_form.h"

#include <utility>

namespace zorv::config {
namespace {

/// The loader and packages of the shared part have the same keys as the template's own, which can each be
/// written only once.
TemplateConfig with_shared_part_folded_in(TemplateConfig config) {
    const auto shared_loader = std::exchange(config.instance.loader, std::nullopt);
    for (auto* side : {&config.loader.client, &config.loader.server})
        if (!*side)
            *side = shared_loader;
    append(config.packages.global, std::exchange(config.instance.packages, {}));
    return config;
}

} // namespace

void TemplateLoaderConfiguration::merge(const TemplateLoaderConfiguration& child) {
    override_if_set(client, child.client);
    override_if_set(server, child.server);
    object_form = client != server;
}

void TemplatePackageConfiguration::add_package(PackageConfigDeser entry, std::optional<Side> side) {
    auto& list = !side ? global : *side == Side::Client ? client : server;
    add_or_replace_package(list, std::move(entry));
    object_form = object_form || side.has_value();
}

void TemplatePackageConfiguration::merge(const TemplatePackageConfiguration& child) {
    append(global, child.global);
    append(client, child.client);
    append(server, child.server);
    object_form = object_form || child.object_form;
}

std::optional<LoaderRequirement> TemplateConfig::get_loader(Side side) const {
    const auto& text = loader.for_side(side) ? loader.for_side(side) : instance.loader;
    return text ? std::optional{parse_loader_requirement(*text)} : std::nullopt;
}

void TemplateConfig::merge(const TemplateConfig& child) {
    instance.merge(child.instance);
    loader.merge(child.loader);
    packages.merge(child.packages);
}

json::Form<TemplateLoaderConfiguration> describe(json::Tag<TemplateLoaderConfiguration>) {
    using Loaders = TemplateLoaderConfiguration;
    json::Form<Loaders> object = json::record("Full",
                                              json::optional("client", &Loaders::client),
                                              json::optional("server", &Loaders::server))
                                     .without_array_form();
    return short_or_object(
        "TemplateLoaderConfiguration", std::move(object), &Loaders::client, &Loaders::server);
}

json::Form<TemplatePackageConfiguration> describe(json::Tag<TemplatePackageConfiguration>) {
    using Lists = TemplatePackageConfiguration;
    json::Form<Lists> object = json::record("Full",
                                            json::defaulted("global", &Lists::global),
                                            json::defaulted("client", &Lists::client),
                                            json::defaulted("server", &Lists::server))
                                   .without_array_form();
    return short_or_object("TemplatePackageConfiguration", std::move(object), &Lists::global);
}

json::Form<TemplateConfig> describe(json::Tag<TemplateConfig>) {
    json::Form<TemplateConfig> form = json::record("TemplateConfig",
                                                   json::flattened(&TemplateConfig::instance),
                                                   json::defaulted("loader", &TemplateConfig::loader),
                                                   json::defaulted("packages", &TemplateConfig::packages));
    form.write = [write = std::move(form.write)](const TemplateConfig& config) {
        return write(with_shared_part_folded_in(config));
    };
    return form;
}

} // namespace zorv::config
