#include "auth/minecraft_services.h"

#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"

#include <map>

namespace zorv::auth {
namespace {

constexpr auto xbox_user_url = "https://user.auth.xboxlive.com/user/authenticate";
constexpr auto xsts_url = "https://xsts.auth.xboxlive.com/xsts/authorize";
constexpr auto login_url = "https://api.minecraftservices.com/authentication/login_with_xbox";
constexpr auto profile_url = "https://api.minecraftservices.com/minecraft/profile";
constexpr auto certificates_url = "https://api.minecraftservices.com/player/certificates";

struct XboxToken {
    std::string token;
    std::map<std::string, std::vector<std::map<std::string, std::string>>> claims;

    std::string user_hash() const {
        const auto users = claims.find("xui");
        if (users == claims.end() || users->second.empty() || !users->second.front().contains("uhs"))
            throw Error{"missing claims from response"};
        return users->second.front().at("uhs");
    }
};

json::Form<XboxToken> describe(json::Tag<XboxToken>) {
    return json::record("XboxLiveAuthenticationResponse",
                        json::required("Token", &XboxToken::token),
                        json::required("DisplayClaims", &XboxToken::claims));
}

enum class TokenType { Bearer };

struct GameToken {
    std::string username;
    std::string access_token;
    TokenType type = TokenType::Bearer;
    std::uint32_t expires_in = 0;
};

json::Form<GameToken> describe(json::Tag<GameToken>) {
    const auto type = json::enumeration<TokenType>("MinecraftTokenType", {{"Bearer", TokenType::Bearer}});
    return json::record("MinecraftAuthenticationResponse",
                        json::required("username", &GameToken::username),
                        json::required("access_token", &GameToken::access_token),
                        json::required("token_type", &GameToken::type).with(type),
                        json::required("expires_in", &GameToken::expires_in));
}

struct Certificates {
    Keypair keypair;
};

json::Form<Certificates> describe(json::Tag<Certificates>) {
    return json::record("MinecraftUserCertificate", json::required("keyPair", &Certificates::keypair));
}

template <class T>
T fetch(const net::Request& request, const net::HttpClient& client, const std::stop_token& stop) {
    auto response = client.send(request, stop);
    response.require_success();
    return json::read_text<T>(response.read_body());
}

net::Request xbox_request(const char* url, json::Object properties, const char* relying_party) {
    const json::Value body = json::Object{
        {"Properties", std::move(properties)}, {"RelyingParty", relying_party}, {"TokenType", "JWT"}};
    return net::Request::post_json(url, json::to_text(body));
}

MinecraftLogin log_in(std::string_view microsoft_token, const net::HttpClient& client,
                      const std::stop_token& stop) {
    const json::Object ticket{{"AuthMethod", "RPS"},
                              {"SiteName", "user.auth.xboxlive.com"},
                              {"RpsTicket", fmt::format("d={}", microsoft_token)}};
    const auto user =
        fetch<XboxToken>(xbox_request(xbox_user_url, ticket, "http://auth.xboxlive.com"), client, stop);
    const auto user_hash = user.user_hash();

    const json::Object sandbox{{"SandboxId", "RETAIL"}, {"UserTokens", json::Array{user.token}}};
    const auto xsts =
        fetch<XboxToken>(xbox_request(xsts_url, sandbox, "rp://api.minecraftservices.com/"), client, stop);

    const json::Value identity =
        json::Object{{"identityToken", fmt::format("XBL3.0 x={};{}", user_hash, xsts.token)}};
    const auto game =
        fetch<GameToken>(net::Request::post_json(login_url, json::to_text(identity)), client, stop);
    return {.access_token = game.access_token, .xbox_uid = game.username};
}

} // namespace

MinecraftLogin get_minecraft_token(std::string_view microsoft_token, const net::HttpClient& client,
                                   SignInPrompts& prompts, const Job& job) {
    auto login = with_context("Failed to get Minecraft token",
                              [&] { return log_in(microsoft_token, client, job.stop); });
    prompts.sign_in_finished();
    job.output.show(TextKind::Success, msg::AuthenticationSuccessful);
    return login;
}

MinecraftUserProfile get_profile(const MinecraftLogin& login, const net::HttpClient& client,
                                 const std::stop_token& stop) {
    const net::Request request{.url = profile_url,
                               .headers = {net::bearer_authorization(login.access_token)}};
    return fetch<MinecraftUserProfile>(request, client, stop);
}

Keypair get_player_keypair(const MinecraftLogin& login, const net::HttpClient& client,
                           const std::stop_token& stop) {
    const net::Request request{
        .url = certificates_url, .body = "", .headers = {net::bearer_authorization(login.access_token)}};
    return fetch<Certificates>(request, client, stop).keypair;
}

} // namespace zorv::auth
