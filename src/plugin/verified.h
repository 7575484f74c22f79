#pragma once

#include "base/json/form.h"
#include "net/http.h"
#include "plugin/manifest.h"

#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace zorv::plugin {

/// A plugin that the launcher offers to install, and the repository whose releases carry it.
struct VerifiedPlugin {
    std::string id;
    std::optional<std::string> version;
    std::string github_owner;
    std::string github_repo;
    PluginMetadata metadata;
};

/// The list at `registry_url`, the runtime configuration's `plugin_registry_url`. Empty without an address,
/// and when the list cannot be had or read.
std::map<std::string, VerifiedPlugin> get_verified_plugins(std::string_view registry_url,
                                                           const net::HttpClient& client,
                                                           const std::stop_token& stop);

json::Form<VerifiedPlugin> describe(json::Tag<VerifiedPlugin>);

} // namespace zorv::plugin
