#pragma once

#include "common/job.h"
#include "common/paths.h"
#include "config/written_config.h"

#include <string>
#include <variant>
#include <vector>

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// Replaces any account with the same id.
struct AddAccount {
    std::string id;
    config::AccountConfig account;
};

/// Fails if the file has the id already.
template <class Settings>
struct Add {
    std::string id;
    Settings settings;
};

/// Replaces or creates. A plugin's settings must be editable.
template <class Settings>
struct Modify {
    std::string id;
    Settings settings;
};

/// An id that the file does not have changes nothing.
template <class Settings>
struct Remove {
    std::string id;
};

/// `config::add_or_replace_package`, for an instance of the file.
struct AddPackage {
    std::string instance_id;
    config::PackageConfigDeser package;
};

using AddInstance = Add<config::InstanceConfig>;
using ModifyInstance = Modify<config::InstanceConfig>;
using RemoveInstance = Remove<config::InstanceConfig>;
using AddTemplate = Add<config::TemplateConfig>;
using ModifyTemplate = Modify<config::TemplateConfig>;
using RemoveTemplate = Remove<config::TemplateConfig>;
using RemoveAccount = Remove<config::AccountConfig>;

using ConfigModification = std::variant<AddAccount, AddInstance, ModifyInstance, AddTemplate, ModifyTemplate,
                                        AddPackage, RemoveAccount, RemoveInstance, RemoveTemplate>;

/// Applies the modifications in order, in one `edit_config_file`: if one fails, the file gets none. Settings
/// that have a `source_plugin` go to that plugin's save hook instead, beforehand and without the lock.
void write_modified_config(const std::vector<ConfigModification>& modifications, const Paths& paths,
                           const plugin::PluginManager& plugins, const Job& job);

} // namespace zorv::launcher
