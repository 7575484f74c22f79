#pragma once

#include "common/job.h"
#include "net/github.h"
#include "platform/system.h"
#include "plugin/verified.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::plugin {

class PluginManager;

struct CandidateAsset {
    net::GithubAsset asset;
    /// The plugin version in the tag of the asset's release.
    std::string version;
};

/// Whether an asset's name says that it is this plugin, built for this system.
bool asset_fits(std::string_view name, std::string_view plugin_id,
                const platform::System& system = platform::host_system());

/// The plugin's assets that fit this system, newest release first; of `version` only, if one is given.
/// `left_unread` is given why releases were left unread, where they were.
std::vector<CandidateAsset> find_plugin_release_asset(const VerifiedPlugin& plugin,
                                                      const std::optional<std::string>& version,
                                                      const net::HttpClient& client,
                                                      const std::stop_token& stop,
                                                      std::string* left_unread = nullptr);

/// Downloads, installs and enables the first of those assets.
void install_plugin_from_release(const VerifiedPlugin& plugin, const std::optional<std::string>& version,
                                 PluginManager& plugins, const net::HttpClient& client, const Job& job);

} // namespace zorv::plugin
