#include "updater/update_server.h"

#include "base/error.h"

namespace zorv::updater {
namespace {

bool is_acceptable(std::string_view address) {
    // The text alone would mislead: "http://localhost:80@evil.example/" leads to evil.example.
    const auto url = net::Url::parse(address);
    if (!url)
        return false;
    const bool is_local = url->host == "localhost" || url->host == "127.0.0.1";
    return address.starts_with("https://") || (is_local && address.starts_with("http://" + url->host));
}

} // namespace

void validate_update_url(std::string_view address, std::string_view kind) {
    if (!is_acceptable(address))
        fail("The Zorv Launcher {} URL must use HTTPS", kind);
}

net::Request update_request(std::string address, std::string kind, std::string_view running_version,
                            std::chrono::seconds time_limit) {
    return {
        .url = std::move(address),
        .headers = {{"User-Agent", fmt::format("ZorvLauncher/{}", running_version)}},
        .time_limit = time_limit,
        .check_address = [kind =
                              std::move(kind)](const net::Url& url) { validate_update_url(url.text, kind); },
    };
}

} // namespace zorv::updater
