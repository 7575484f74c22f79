#pragma once

#include "net/http.h"

#include <array>
#include <chrono>
#include <functional>
#include <stop_token>
#include <string_view>

namespace zorv::auth {

/// Waits out a delay before a request is sent again; throws when cancelled.
using Pause = std::function<void(std::chrono::milliseconds, const std::stop_token&)>;

/// The pauses before a busy service of the sign-in is asked again, one before each try: a busy service that
/// names no wait of its own says neither how long it wants nor why.
inline constexpr std::array<std::chrono::seconds, 3> busy_pauses{
    std::chrono::seconds{5}, std::chrono::seconds{10}, std::chrono::seconds{20}};

/// A service of the sign-in, as it is asked again when busy.
struct BusyService {
    /// As players know it.
    std::string_view name;
    /// Whether its refusal for the limit that names no wait at all is taken as busy too: the game login's,
    /// which never names one. A service that does not say so is not kept waiting for on a guess.
    bool is_busy_unsaid = false;
};

/// Whether `response` says that `service` is busy and no wait is left to take: a 429 or 503 whose wait is
/// over, or one of the refusals that the service gives unsaid. A wait still to come, which the HTTP client
/// did not wait out, is too long to wait here.
bool is_busy(const net::Response& response, const BusyService& service);

/// Sends `request`, and sends it again after each of `busy_pauses` while `service` `is_busy`, with each pause
/// told where `client` tells its own waits. The last answer is the caller's, whatever it is.
net::Response send_while_busy(const net::Request& request, const net::HttpClient& client,
                              const BusyService& service, const Pause& pause, const std::stop_token& stop);

} // namespace zorv::auth
