#pragma once

#include "auth/busy_service.h"
#include "base/parallel.h"
#include "net/http.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

namespace zorv::auth {

/// A sign-in that waits for the player to enter `user_code` at `verification_uri`. Times are in seconds.
struct DeviceAuthorization {
    std::string device_code;
    std::string user_code;
    std::string verification_uri;
    std::uint64_t expires_in = 0;
    std::uint32_t interval = 5;
};

struct MicrosoftTokens {
    std::string access_token;
    std::optional<std::string> refresh_token;
};

/// Microsoft's refusal of a stored login that only a new sign-in mends.
struct WithdrawnLogin {
    /// In the player's words.
    std::string reason;
};

/// The scope of every grant: the Xbox sign-in, and refreshes without the player.
inline constexpr auto microsoft_scope = "XboxLive.signin offline_access";

/// The device-code (RFC 8628) and refresh-token (RFC 6749) grants of Microsoft's consumer accounts.
struct OAuthClient {
    std::string client_id;
    net::HttpClient http;
    /// Between polls, and before a busy service is asked again.
    Pause pause = pause_for;

    DeviceAuthorization request_device_code(const std::stop_token& stop) const;
    /// Polls until the player has approved; fails when they decline or the code expires.
    MicrosoftTokens await_approval(const DeviceAuthorization& authorization,
                                   const std::stop_token& stop) const;
    std::variant<MicrosoftTokens, WithdrawnLogin> refresh(std::string_view refresh_token,
                                                          const std::stop_token& stop) const;
};

} // namespace zorv::auth
