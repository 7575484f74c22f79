#pragma once

#include "pkg/repo/package_repository.h"

#include <memory>
#include <string>

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// A package repository that one plugin serves through its hooks. The `plugins` must outlive it.
std::shared_ptr<pkg::PackageRepository> make_plugin_repository(std::string id, pkg::RepoMetadata metadata,
                                                               std::string plugin_id,
                                                               const plugin::PluginManager& plugins);

} // namespace zorv::launcher
