#pragma once

#include "common/job.h"
#include "launcher/instances/instance.h"
#include "launcher/packages/package_services.h"
#include "pkg/eval_parameters.h"
#include "plugin/documents/transfer_formats.h"
#include "plugin/handles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::launcher {

struct ModpackDownload {
    /// In the addon store.
    fs::path path{};
    std::string format{};
    std::optional<std::string> name{};
    std::optional<std::string> icon{};
    std::vector<std::string> bundled{};
    std::vector<std::string> inclusions{};
};

/// Brings the file of a modpack package, in the version that the request asks for, into the addon store.
/// Nothing when the package has no addon.
std::optional<ModpackDownload> install_modpack_package(const PkgRequest& modpack,
                                                       pkg::EvalParameters parameters,
                                                       const std::string& instance_id,
                                                       const PackageServices& services, const Job& job);

/// The first plugin's format of this id. Fails when no plugin offers one.
plugin::FromPlugin<plugin::ModpackFormat>
find_modpack_format(std::string_view id, const plugin::PluginManager& plugins, const Job& job);

/// Fetches the modpack, has the plugin for its format install it, and records in the lock file what it
/// brought. The files that only its previous version had are deleted.
void update_instance_modpack(const Instance& instance, const PkgRequest& modpack,
                             const pkg::EvalConstants& constants, const PackageServices& services,
                             const Job& job);

} // namespace zorv::launcher
