#pragma once

#include "app/ops/items.h"

namespace zorv::gui {

/// A configuration that is being edited. It is changed in place, so whatever has no control stays as it is.
struct ConfigDraft {
    app::ConfigTarget target{};
    std::string id{};
    /// An instance has only the shared part.
    config::TemplateConfig config{};
    /// Those that `config` derives from, resolved.
    std::vector<config::TemplateConfig> parents{};

    bool is_instance() const { return target.kind == app::ConfigKind::Instance; }
    bool is_base_template() const { return target.kind == app::ConfigKind::BaseTemplate; }

    /// What `read` gives for the first parent that has the setting.
    template <class Read>
    auto inherited(Read read) const {
        for (const auto& parent : parents)
            if (auto value = read(parent))
                return value;
        return decltype(read(config)){};
    }

    template <class T>
    std::optional<T> inherited(std::optional<T> config::InstanceConfig::*setting) const {
        return inherited([&](const config::TemplateConfig& parent) { return parent.instance.*setting; });
    }

    template <class T>
    std::optional<T> effective(std::optional<T> config::InstanceConfig::*setting) const {
        return config.instance.*setting ? config.instance.*setting : inherited(setting);
    }

    void set_client_loader(const std::optional<config::LoaderRequirement>& requirement);
    /// Takes it out of every list.
    void remove_package(const PkgRequest& request);

    /// The configuration to store. Fails with the reason why there is none.
    config::TemplateConfig build() const;
};

} // namespace zorv::gui
