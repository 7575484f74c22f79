#include "auth/minecraft_services.h"

#include "auth/refusal_advice.h"
#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "net/download.h"
#include "net/refusal_words.h"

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

    /// The value of the first user's claims, if it is there.
    std::optional<std::string> user_claim(const std::string& name) const {
        const auto users = claims.find("xui");
        if (users == claims.end() || users->second.empty() || !users->second.front().contains(name))
            return std::nullopt;
        return users->second.front().at(name);
    }

    std::string user_hash() const {
        auto hash = user_claim("uhs");
        if (!hash)
            throw Error::for_player(
                "Xbox Live's sign-in service sent an answer that the launcher cannot read. Try again later")
                .under("missing claims from response");
        return *std::move(hash);
    }
};

json::Form<XboxToken> describe(json::Tag<XboxToken>) {
    return json::record("XboxLiveAuthenticationResponse",
                        json::required("Token", &XboxToken::token),
                        json::required("DisplayClaims", &XboxToken::claims));
}

/// Why XSTS will not let an account in, as a number.
struct XstsRefusal {
    std::uint64_t code = 0;
    std::optional<std::string> redirect;
};

json::Form<XstsRefusal> describe(json::Tag<XstsRefusal>) {
    return json::record("XstsRefusal",
                        json::required("XErr", &XstsRefusal::code),
                        json::optional("Redirect", &XstsRefusal::redirect));
}

/// The game services' refusals.
struct ServiceRefusal {
    std::string type;
};

json::Form<ServiceRefusal> describe(json::Tag<ServiceRefusal>) {
    return json::record("ServiceRefusal", json::required("errorType", &ServiceRefusal::type));
}

/// The refusal that `body` describes, if it is one of this kind.
template <class T>
std::optional<T> read_refusal(const std::string& body) {
    try {
        return json::read_text<T>(body);
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// What a player can do about the refusals of accounts that XSTS names.
std::optional<std::string> explain_xsts_refusal(int status, const std::string& body) {
    const auto refusal = read_refusal<XstsRefusal>(body);
    if (status != 401 || !refusal)
        return std::nullopt;
    std::string words;
    switch (refusal->code) {
    case 2148916233:
        words =
            "This Microsoft account has no Xbox profile yet. Sign in once at https://www.xbox.com to make "
            "one, then sign in here again";
        break;
    case 2148916235:
        words = "Xbox Live is not available in the country or region of this Microsoft account, so it cannot "
                "sign in to the game";
        break;
    case 2148916236:
    case 2148916237:
        words = "This Microsoft account needs adult verification before it can play. Verify it on the Xbox "
                "website, then sign in here again";
        break;
    case 2148916238:
        words =
            "This is a child's Microsoft account: an adult must add it to their Microsoft family before it "
            "can play. Then sign in here again";
        break;
    default:
        words = fmt::format(
            "Xbox Live refused this account (XErr {}) for a reason that this launcher does not "
            "know. Sign in at https://www.xbox.com to see what Xbox Live asks of it, then sign in "
            "here again",
            refusal->code);
        break;
    }
    // Where the answer says the account can be mended.
    if (refusal->redirect && refusal->redirect->starts_with("https://"))
        words += fmt::format(" (see {})", *refusal->redirect);
    return words;
}

/// The profile service answers 404 for an account without the game or a player name, naming it
/// `NOT_FOUND` or, at times, with no body at all.
std::optional<std::string> explain_profile_refusal(int status, const std::string& body) {
    if (status != 404)
        return std::nullopt;
    const auto refusal = read_refusal<ServiceRefusal>(body);
    if (refusal && refusal->type != "NOT_FOUND")
        return std::nullopt;
    return fmt::format(
        "{}This Microsoft account does not own Minecraft: Java Edition, or has not chosen a "
        "player name yet. Buy the game or choose a name at https://www.minecraft.net, then sign in "
        "again",
        refusal ? "" : "The Minecraft profile service found no profile for this account. ");
}

/// A profile as the game services send it, which leaves out `skins` and `capes` when it has none; a
/// plugin's profile must give both.
struct ServiceProfile {
    std::string name;
    std::string id;
    std::vector<Skin> skins;
    std::vector<Cape> capes;
};

json::Form<ServiceProfile> describe(json::Tag<ServiceProfile>) {
    return json::record("MinecraftUserProfile",
                        json::required("name", &ServiceProfile::name),
                        json::required("id", &ServiceProfile::id),
                        json::defaulted("skins", &ServiceProfile::skins),
                        json::defaulted("capes", &ServiceProfile::capes));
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

/// Words for a refusal that a player can act on, from its status and body; nothing for other failures.
using Explain = std::optional<std::string> (*)(int status, const std::string& body);

/// Which service a step asks, in the words of a failure.
struct Service {
    const char* name;
    Explain explain = nullptr;
    /// Its 403 refuses this copy of the launcher, whose application the game's services have not allowed:
    /// "Invalid app registration".
    bool refuses_copies_not_allowed = false;
};

constexpr Service xbox_user_service{"Xbox Live's sign-in service"};
constexpr Service xsts_service{"Xbox Live's authorization service", explain_xsts_refusal};
constexpr Service login_service{"The Minecraft login service", nullptr, true};
constexpr Service profile_service{"The Minecraft profile service", explain_profile_refusal, true};
constexpr Service certificates_service{"The Minecraft certificates service", nullptr, true};

/// A client that names `service` in the failures that it words itself: a server's own, or a wait.
net::HttpClient naming(const net::HttpClient& client, const Service& service) {
    return client.for_service({.name = service.name});
}

/// Reads the answer of a client that names `service`.
template <class T>
T read_answer(net::Response response, const Service& service) {
    // The server's own failure, which nothing the player does mends but waiting, in the service's name.
    if (response.status() >= 500 && response.status() <= 599)
        response.require_success();
    if (response.is_error() && service.explain) {
        std::string body;
        ignore_failure("an unreadable refusal is told by its status", [&] { body = response.read_body(); });
        if (const auto words = service.explain(response.status(), body))
            with_player_context(*words, [&] { response.require_success(); });
    }
    // No account that signs in is let in by a service that does not allow this copy; its words stand beside.
    if (response.status() == 403 && service.refuses_copies_not_allowed)
        with_player_context(
            net::not_allowed_sentence(service.name, response.refusal_words(), advice_for_a_copy_not_allowed),
            [&] { response.require_success(); });
    // A refusal says which service refused, above the status and what the service said of it.
    if (response.is_error())
        with_player_context(net::refusal_sentence(service.name, response.status(), advice_to_sign_in_again),
                            [&] { response.require_success(); });
    return net::read_json_answer<T>(response);
}

template <class T>
T fetch(const net::Request& request, const net::HttpClient& client, const Pause& pause,
        const std::stop_token& stop, const Service& service) {
    return read_answer<T>(
        send_while_busy(request, naming(client, service), {.name = service.name}, pause, stop), service);
}

/// The game login names no wait when it is busy, nor why.
constexpr BusyService busy_login{.name = login_service.name, .is_busy_unsaid = true};

net::Response send_login(const net::Request& request, const net::HttpClient& any_client, const Pause& pause,
                         const Job& job) {
    // The waits that the service asks for are the player's to see, as are those taken here.
    const auto client =
        naming(any_client, login_service).reporting_waits_unless_told(net::showing_waits(job.output));
    auto response = send_while_busy(request, client, busy_login, pause, job.stop);
    if (is_busy(response, busy_login))
        with_player_context(
            fmt::format("The Minecraft login service is busy, and was still busy after {} more "
                        "tries. Try again in a few minutes",
                        busy_pauses.size()),
            [&] { response.require_success(); });
    return response;
}

net::Request xbox_request(const char* url, json::Object properties, const char* relying_party) {
    const json::Value body = json::Object{
        {"Properties", std::move(properties)}, {"RelyingParty", relying_party}, {"TokenType", "JWT"}};
    return net::Request::post_json(url, json::to_text(body));
}

MinecraftLogin log_in(std::string_view microsoft_token, const net::HttpClient& client, const Pause& pause,
                      const Job& job) {
    const auto& stop = job.stop;
    const json::Object ticket{{"AuthMethod", "RPS"},
                              {"SiteName", "user.auth.xboxlive.com"},
                              {"RpsTicket", fmt::format("d={}", microsoft_token)}};
    const auto user = fetch<XboxToken>(xbox_request(xbox_user_url, ticket, "http://auth.xboxlive.com"),
                                       client,
                                       pause,
                                       stop,
                                       xbox_user_service);
    const auto user_hash = user.user_hash();

    const json::Object sandbox{{"SandboxId", "RETAIL"}, {"UserTokens", json::Array{user.token}}};
    const auto xsts = fetch<XboxToken>(xbox_request(xsts_url, sandbox, "rp://api.minecraftservices.com/"),
                                       client,
                                       pause,
                                       stop,
                                       xsts_service);

    const json::Value identity =
        json::Object{{"identityToken", fmt::format("XBL3.0 x={};{}", user_hash, xsts.token)}};
    const auto login = net::Request::post_json(login_url, json::to_text(identity));
    const auto game = read_answer<GameToken>(send_login(login, client, pause, job), login_service);
    // The login's `username` is an id of the game services' own, not the Xbox user's.
    auto xbox_uid = xsts.user_claim("xid");
    if (!xbox_uid)
        xbox_uid = user.user_claim("xid");
    return {.access_token = game.access_token, .xbox_uid = std::move(xbox_uid)};
}

} // namespace

MinecraftLogin get_minecraft_token(std::string_view microsoft_token, const net::HttpClient& client,
                                   const Pause& pause, const Job& job) {
    return with_context("Failed to get Minecraft token",
                        [&] { return log_in(microsoft_token, client, pause, job); });
}

MinecraftUserProfile get_profile(const MinecraftLogin& login, const net::HttpClient& client,
                                 const Pause& pause, const std::stop_token& stop) {
    const net::Request request{.url = profile_url,
                               .headers = {net::bearer_authorization(login.access_token)}};
    auto profile = fetch<ServiceProfile>(request, client, pause, stop, profile_service);
    return {.name = std::move(profile.name),
            .id = std::move(profile.id),
            .skins = std::move(profile.skins),
            .capes = std::move(profile.capes)};
}

Keypair get_player_keypair(const MinecraftLogin& login, const net::HttpClient& client, const Pause& pause,
                           const std::stop_token& stop) {
    const net::Request request{
        .url = certificates_url, .body = "", .headers = {net::bearer_authorization(login.access_token)}};
    return fetch<Certificates>(request, client, pause, stop, certificates_service).keypair;
}

} // namespace zorv::auth
