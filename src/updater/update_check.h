#pragma once

#include "common/runtime_config.h"
#include "net/http.h"

namespace zorv::updater {

/// What the update server says of the newest version.
struct UpdateManifest {
    std::string version{};
    std::string download_url{};
    std::string sha256{};
    /// The download is a setup program, and not the launcher itself.
    bool installer = false;
};

bool update_checks_enabled(const UpdateSettings& settings);

/// The first run of digits and full stops, as numbers: "beta-1.4.2-rc1" gives 1, 4, 2. Never empty.
std::vector<std::uint64_t> parse_version_numbers(std::string_view text);

/// Goes by the numbers alone, so 1.2.0 is newer than neither 1.2 nor 1.2-beta.
bool is_newer_version(std::string_view offered, std::string_view current);

/// The manifest if it offers a newer version, with an acceptable address and its digest in lower case.
std::optional<UpdateManifest> check_for_update(const ZorvRuntimeConfig& config, const net::HttpClient& client,
                                               const std::stop_token& stop);

/// As `check_for_update`, but that checks are turned off is no failure: nothing is offered.
std::optional<UpdateManifest> check_for_update_on_startup(const ZorvRuntimeConfig& config,
                                                          const net::HttpClient& client,
                                                          const std::stop_token& stop);

json::Form<UpdateManifest> describe(json::Tag<UpdateManifest>);

} // namespace zorv::updater
