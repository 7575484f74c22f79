#pragma once

#include "net/http.h"

namespace zorv::updater {

/// Accepts HTTPS, and plain HTTP to this machine. `kind` is what the failure calls the address.
void validate_update_url(std::string_view address, std::string_view kind);

/// A GET request in the name of the running version, held to that rule through every redirect.
net::Request update_request(std::string address, std::string kind, std::string_view running_version,
                            std::chrono::seconds time_limit);

} // namespace zorv::updater
