#pragma once

#include "auth/account_manager.h"
#include "common/job.h"
#include "common/paths.h"
#include "config/written_config.h"
#include "launcher/instances/instance.h"
#include "net/http.h"

#include <map>
#include <memory>
#include <string>

namespace zorv::pkg {
class PkgRegistry;
}

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// Whether a load also points out what is legal but probably not meant. Errors are always shown.
enum class Warnings { Hide, Show };

/// The running configuration: the file, with what plugins add and with inheritance resolved. Every operation
/// loads its own; changes go through `write_modified_config` and show in the next load.
struct Config {
    std::map<std::string, Instance, std::less<>> instances;
    /// As the player, or their plugin, wrote them.
    config::TemplateConfigs templates;
    /// With everything that they inherit. A template without any existing parent is missing here.
    config::TemplateConfigs consolidated_templates;
    config::TemplateConfig base_template;
    auth::AccountManager accounts;
    config::InstanceGroups instance_groups;
    std::shared_ptr<pkg::PkgRegistry> packages;
    config::PrefDeser prefs;

    /// Reads one file and makes no request. Fails only when that file is unreadable or its templates form a
    /// cycle; any other bad item is reported and left out. Ends by showing the result to the `plugins`, which
    /// must outlive it.
    static Config load(const Paths& paths, plugin::PluginManager& plugins, const net::HttpClient& client,
                       Warnings warnings, const Job& job);
};

} // namespace zorv::launcher
