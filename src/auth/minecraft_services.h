#pragma once

#include "auth/busy_service.h"
#include "auth/keypair.h"
#include "auth/profile.h"
#include "common/job.h"
#include "net/http.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace zorv::auth {

struct MinecraftLogin {
    std::string access_token;
    /// The Xbox user id, a decimal number, as XSTS gives it: what the game takes as `--xuid`.
    std::optional<std::string> xbox_uid;
};

/// Trades a Microsoft access token, by way of Xbox Live and XSTS, for the game's own. A busy service is
/// asked again a few times, `pause` apart, so that the player's approval is not thrown away.
MinecraftLogin get_minecraft_token(std::string_view microsoft_token, const net::HttpClient& client,
                                   const Pause& pause, const Job& job);

/// Each asks a busy service again, as `get_minecraft_token` does.
MinecraftUserProfile get_profile(const MinecraftLogin& login, const net::HttpClient& client,
                                 const Pause& pause, const std::stop_token& stop);

Keypair get_player_keypair(const MinecraftLogin& login, const net::HttpClient& client, const Pause& pause,
                           const std::stop_token& stop);

} // namespace zorv::auth
