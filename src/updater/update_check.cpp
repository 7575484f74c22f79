#include "updater/update_check.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/json/record.h"
#include "base/text.h"
#include "net/download.h"
#include "updater/update_server.h"

#include <algorithm>

namespace zorv::updater {
namespace {

constexpr std::chrono::seconds check_time_limit{12};
constexpr std::size_t sha256_digits = 64;

UpdateManifest fetch_manifest(const ZorvRuntimeConfig& config, const net::HttpClient& client,
                              const std::stop_token& stop) {
    const auto& address = config.updates.manifest_url;
    validate_update_url(address, "manifest");
    auto response = with_context("Failed to check for Zorv Launcher updates", [&] {
        return client.send(update_request(address, "manifest", config.launcher.version, check_time_limit),
                           stop);
    });
    with_context("Update server returned an error", [&] { response.require_success(); });
    return with_context("Update manifest has an invalid format",
                        [&] { return net::read_json_answer<UpdateManifest>(response); });
}

} // namespace

bool update_checks_enabled(const UpdateSettings& settings) {
    return settings.enabled && settings.check_on_startup && !trim(settings.manifest_url).empty();
}

std::vector<std::uint64_t> parse_version_numbers(std::string_view text) {
    const auto start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return {0};
    text.remove_prefix(start);

    std::vector<std::uint64_t> numbers;
    for (const auto piece : split(text.substr(0, text.find_first_not_of("0123456789.")), "."))
        if (!piece.empty())
            numbers.push_back(parse_integer<std::uint64_t>(piece).value_or(0));
    return numbers;
}

bool is_newer_version(std::string_view offered, std::string_view current) {
    const auto offered_numbers = parse_version_numbers(offered);
    auto current_numbers = parse_version_numbers(current);
    current_numbers.resize(std::max(current_numbers.size(), offered_numbers.size()));
    return offered_numbers > current_numbers;
}

std::optional<UpdateManifest> check_for_update(const ZorvRuntimeConfig& config, const net::HttpClient& client,
                                               const std::stop_token& stop) {
    if (!update_checks_enabled(config.updates))
        fail("Update checks are disabled");

    auto manifest = fetch_manifest(config, client, stop);
    if (!is_newer_version(manifest.version, config.launcher.version))
        return std::nullopt;

    validate_update_url(manifest.download_url, "download");
    manifest.sha256 = to_ascii_lower(trim(manifest.sha256));
    if (manifest.sha256.size() != sha256_digits || !from_hex(manifest.sha256))
        fail("Update manifest contains an invalid SHA-256 checksum");
    return manifest;
}

std::optional<UpdateManifest> check_for_update_on_startup(const ZorvRuntimeConfig& config,
                                                          const net::HttpClient& client,
                                                          const std::stop_token& stop) {
    return update_checks_enabled(config.updates) ? check_for_update(config, client, stop) : std::nullopt;
}

json::Form<UpdateManifest> describe(json::Tag<UpdateManifest>) {
    return json::record("UpdateManifest",
                        json::required("version", &UpdateManifest::version),
                        json::required("download_url", &UpdateManifest::download_url),
                        json::required("sha256", &UpdateManifest::sha256),
                        json::defaulted("installer", &UpdateManifest::installer));
}

} // namespace zorv::updater
