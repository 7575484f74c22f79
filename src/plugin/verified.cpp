#include "plugin/verified.h"

#include "base/json/record.h"
#include "base/text.h"
#include "net/download.h"

namespace zorv::plugin {

std::map<std::string, VerifiedPlugin> get_verified_plugins(std::string_view registry_url,
                                                           const net::HttpClient& client,
                                                           const std::stop_token& stop) {
    std::map<std::string, VerifiedPlugin> plugins;
    if (const auto url = trim(registry_url); !url.empty())
        // Without the list, no plugin is marked verified.
        ignore_failure("without the list, no plugin is marked verified",
                       [&] { plugins = net::download_json<decltype(plugins)>(url, client, stop); });
    return plugins;
}

json::Form<VerifiedPlugin> describe(json::Tag<VerifiedPlugin>) {
    using T = VerifiedPlugin;
    return json::record("VerifiedPlugin",
                        json::required("id", &T::id),
                        json::optional("version", &T::version),
                        json::required("github_owner", &T::github_owner),
                        json::required("github_repo", &T::github_repo),
                        json::flattened(&T::metadata));
}

} // namespace zorv::plugin
