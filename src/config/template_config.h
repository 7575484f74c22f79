#pragma once

#include "base/json/form.h"
#include "common/side.h"
#include "config/instance_config.h"
#include "config/package_entries.h"

#include <map>
#include <optional>
#include <string>

namespace zorv::config {

/// A template's loader texts. One text in JSON sets both sides.
struct TemplateLoaderConfiguration {
    std::optional<std::string> client;
    std::optional<std::string> server;

    /// Written as an object even when the sides agree, because the player wrote it so.
    bool object_form = false;

    const std::optional<std::string>& for_side(Side side) const {
        return side == Side::Client ? client : server;
    }
    void merge(const TemplateLoaderConfiguration& child);

    bool operator==(const TemplateLoaderConfiguration&) const = default;
};

/// A template's packages. One list in JSON is the `global` one.
struct TemplatePackageConfiguration {
    PackageList global;
    PackageList client;
    PackageList server;

    /// Written as an object even when neither side has packages of its own, because the player wrote it so.
    bool object_form = false;

    const PackageList& side_packages(Side side) const { return side == Side::Client ? client : server; }
    /// `add_or_replace_package` on the side's list, or without a side on the global one.
    void add_package(PackageConfigDeser entry, std::optional<Side> side);
    void merge(const TemplatePackageConfiguration& child);

    bool operator==(const TemplatePackageConfiguration&) const = default;
};

/// Settings to inherit from. A loader or packages that `instance` holds are written as the template's own.
struct TemplateConfig {
    InstanceConfig instance;
    TemplateLoaderConfiguration loader;
    TemplatePackageConfiguration packages;

    static TemplateConfig from_common(InstanceConfig instance) { return {.instance = std::move(instance)}; }

    /// The side's loader, else that of `instance`.
    std::optional<LoaderRequirement> get_loader(Side side) const;
    /// Lays the settings of an inheriting `child` over these.
    void merge(const TemplateConfig& child);

    bool operator==(const TemplateConfig&) const = default;
};

/// The settings that instances and templates have alike, for code that serves both.
template <class Settings>
auto& shared_part(Settings& settings) {
    if constexpr (std::same_as<std::remove_const_t<Settings>, TemplateConfig>)
        return settings.instance;
    else
        return settings;
}

/// By template id.
using TemplateConfigs = std::map<std::string, TemplateConfig, std::less<>>;

json::Form<TemplateLoaderConfiguration> describe(json::Tag<TemplateLoaderConfiguration>);
json::Form<TemplatePackageConfiguration> describe(json::Tag<TemplatePackageConfiguration>);
json::Form<TemplateConfig> describe(json::Tag<TemplateConfig>);

} // namespace zorv::config
