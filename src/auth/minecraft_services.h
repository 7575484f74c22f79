#pragma once

#include "auth/keypair.h"
#include "auth/profile.h"
#include "auth/sign_in_prompts.h"
#include "common/job.h"
#include "net/http.h"

#include <stop_token>
#include <string>
#include <string_view>

namespace zorv::auth {

struct MinecraftLogin {
    std::string access_token;
    std::string xbox_uid;
};

/// Trades a Microsoft access token, by way of Xbox Live and XSTS, for the game's own.
MinecraftLogin get_minecraft_token(std::string_view microsoft_token, const net::HttpClient& client,
                                   SignInPrompts& prompts, const Job& job);

MinecraftUserProfile get_profile(const MinecraftLogin& login, const net::HttpClient& client,
                                 const std::stop_token& stop);

Keypair get_player_keypair(const MinecraftLogin& login, const net::HttpClient& client,
                           const std::stop_token& stop);

} // namespace zorv::auth
