#include "support/auth/stand_in_microsoft.h"

#include "auth/database.h"
#include "base/text.h"
#include "common/timestamp.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

namespace zorv::test {
namespace {

using json::Array;
using json::Object;

constexpr auto scope = "XboxLive.signin offline_access";

std::string secret(std::string_view kind, int serial = 0) {
    return fmt::format("{}-{}-{}", kind, StandInMicrosoft::secret_mark, serial);
}

WebAnswer answer(const json::Value& body, int status = 200) {
    return {.status = status, .body = json::to_text(body)};
}

WebAnswer refusal(const std::string& code) {
    constexpr auto trace_id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    constexpr auto correlation_id = "4b5a6978-0f1e-2d3c-a5b4-c3d2e1f08796";
    const auto timestamp =
        fmt::format("{:%Y-%m-%d %H:%M:%S}Z", floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    return answer(Object{{"error", code},
                         {"error_description",
                          fmt::format("AADSTS70000: Refused by the stand-in. Trace ID: {} Correlation ID: {} "
                                      "Timestamp: {}",
                                      trace_id,
                                      correlation_id,
                                      timestamp)},
                         {"error_codes", Array{70000}},
                         {"timestamp", timestamp},
                         {"trace_id", trace_id},
                         {"correlation_id", correlation_id},
                         {"error_uri", "https://login.microsoftonline.com/error?code=70000"}},
                  400);
}

/// Xbox Live's refusal of a request it cannot take, with a code that names nothing a player can mend.
WebAnswer xbox_refusal() {
    return answer(Object{{"Identity", "0"}, {"XErr", 2148916239}, {"Message", ""}, {"Redirect", ""}}, 401);
}

/// The game services' refusal of a request without a token they gave.
WebAnswer service_refusal(const WebRequest& request) {
    const auto path = request.target.substr(0, request.target.find('?'));
    constexpr auto type = "UnauthorizedOperationException";
    return answer(Object{{"path", path},
                         {"errorType", type},
                         {"error", type},
                         {"errorMessage", "Access token is missing or invalid"},
                         {"developerMessage", "Access token is missing or invalid"}},
                  401);
}

/// As Xbox Live writes a time: UTC, to a tenth of a microsecond.
std::string xbox_time(std::chrono::hours from_now) {
    using namespace std::chrono;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.0000000Z", floor<seconds>(system_clock::now() + from_now));
}

std::string value_in(const std::map<std::string, std::string>& values, const std::string& key) {
    return values.contains(key) ? values.at(key) : "";
}

/// Whether the request posts exactly the `expected` document.
bool posts(const WebRequest& request, const json::Value& expected) {
    return request.method == "POST" && value_in(request.headers, "content-type") == "application/json" &&
           json::parse(request.body).normalized() == expected.normalized();
}

WebAnswer if_authorized(const WebRequest& request, std::string_view method, const json::Value& reply) {
    const bool matches =
        request.method == method && value_in(request.headers, "authorization").starts_with("Bearer game-");
    return matches ? answer(reply) : service_refusal(request);
}

WebAnswer xbox_step(const WebRequest& request, Object properties, const char* relying_party,
                    std::string_view kind) {
    // Only XSTS names the Xbox user, among claims of its own.
    const auto user = kind == "xsts" ? Object{{"gtg", "Wanderer"},
                                              {"xid", StandInMicrosoft::xbox_uid},
                                              {"uhs", "xsts-hash"},
                                              {"agg", "Adult"}}
                                     : Object{{"uhs", "user-hash"}};
    const Object claims{{"xui", Array{user}}};
    const Object expected{
        {"Properties", std::move(properties)}, {"RelyingParty", relying_party}, {"TokenType", "JWT"}};
    if (!posts(request, expected))
        return xbox_refusal();
    // A user token lasts a fortnight, an XSTS token a few hours.
    const auto lasts = std::chrono::hours{kind == "xsts" ? 16 : 14 * 24};
    return answer(Object{{"IssueInstant", xbox_time(std::chrono::hours{0})},
                         {"NotAfter", xbox_time(lasts)},
                         {"Token", secret(kind)},
                         {"DisplayClaims", claims}});
}

WebAnswer authenticate_xbox_user(const WebRequest& request) {
    const Object ticket{{"AuthMethod", "RPS"},
                        {"SiteName", "user.auth.xboxlive.com"},
                        {"RpsTicket", "d=" + secret("microsoft")}};
    return xbox_step(request, ticket, "http://auth.xboxlive.com", "user");
}

WebAnswer authorize_xsts(const WebRequest& request) {
    const Object sandbox{{"SandboxId", "RETAIL"}, {"UserTokens", Array{secret("user")}}};
    return xbox_step(request, sandbox, "rp://api.minecraftservices.com/", "xsts");
}

WebAnswer give_profile(const WebRequest& request) {
    const Object skin{{"id", "skin-1"}, {"state", "ACTIVE"}, {"textureKey", "0"}, {"variant", "SLIM"}};
    const Object cape{{"id", "cape-1"}, {"state", "INACTIVE"}, {"url", nullptr}, {"alias", "Vanilla"}};
    return if_authorized(request,
                         "GET",
                         Object{{"id", StandInMicrosoft::player_uuid},
                                {"name", StandInMicrosoft::player_name},
                                {"skins", Array{skin}},
                                {"capes", Array{cape}}});
}

WebAnswer give_certificates(const WebRequest& request) {
    const Object keys{{"privateKey", secret("private")}, {"publicKey", "public"}};
    return if_authorized(request, "POST", Object{{"keyPair", keys}});
}

} // namespace

struct StandInMicrosoft::State {
    std::mutex mutex;
    std::deque<std::string> poll_refusals;
    std::deque<std::string> refresh_refusals;
    std::set<int> redeemed;
    /// By the step's address: how many answers are still busy ones, and what they are.
    std::map<std::string, std::pair<int, WebAnswer>, std::less<>> busy;
    std::function<void()> before_grant;
    bool withheld = false;
    int game_tokens = 0;
    int refresh_tokens = 0;
    int revoked_tokens = 0;

    WebAnswer give_device_code(const WebRequest& request) {
        if (value_in(request.fields, "scope") != scope)
            return refusal("invalid_scope");
        return answer(Object{{"device_code", secret("device")},
                             {"user_code", user_code},
                             {"verification_uri", verification_uri},
                             {"expires_in", 900},
                             {"interval", withheld ? 1 : 0}});
    }

    /// Why the grant is refused; empty if it is not.
    std::string judge_grant(const std::map<std::string, std::string>& fields) {
        const auto grant = value_in(fields, "grant_type");
        if (value_in(fields, "client_id").empty())
            return "invalid_client";
        if (grant == "refresh_token") {
            // A scope may be left out, or must be the sign-in's; and each token is good for one.
            if (fields.contains("scope") && value_in(fields, "scope") != scope)
                return "invalid_scope";
            const auto serial =
                parse_integer<int>(split(value_in(fields, "refresh_token"), "-").back()).value_or(0);
            if (serial <= revoked_tokens || !redeemed.insert(serial).second)
                return "invalid_grant";
            if (refresh_refusals.empty())
                return "";
            auto code = std::move(refresh_refusals.front());
            refresh_refusals.pop_front();
            return code;
        }
        if (grant != "urn:ietf:params:oauth:grant-type:device_code" ||
            value_in(fields, "device_code") != secret("device"))
            return "invalid_request";
        if (poll_refusals.empty())
            return withheld ? "authorization_pending" : "";
        auto code = std::move(poll_refusals.front());
        poll_refusals.pop_front();
        return code;
    }

    WebAnswer give_microsoft_token(const WebRequest& request) {
        if (const auto code = judge_grant(request.fields); !code.empty())
            return refusal(code);
        return answer(Object{{"token_type", "Bearer"},
                             {"scope", scope},
                             {"expires_in", 3600},
                             {"ext_expires_in", 3600},
                             {"access_token", secret("microsoft")},
                             {"refresh_token", secret("refresh", ++refresh_tokens)}});
    }

    /// The busy answer that the step at `url` gives next, if it is kept busy.
    std::optional<WebAnswer> take_busy(const std::string& url) {
        const auto found = busy.find(url);
        if (found == busy.end() || found->second.first == 0)
            return std::nullopt;
        --found->second.first;
        return found->second.second;
    }

    WebAnswer give_game_token(const WebRequest& request) {
        if (!posts(request, Object{{"identityToken", "XBL3.0 x=user-hash;" + secret("xsts")}}))
            return service_refusal(request);
        return answer(Object{{"username", login_username},
                             {"roles", Array{}},
                             {"access_token", secret("game", ++game_tokens)},
                             {"token_type", "Bearer"},
                             {"expires_in", 86400}});
    }
};

StandInMicrosoft::StandInMicrosoft(StandInWeb& web) : state_{std::make_shared<State>()} {
    const auto locked = [&](WebAnswer (State::*step)(const WebRequest&)) {
        return [state = state_, step](const WebRequest& request) {
            const std::scoped_lock lock{state->mutex};
            return std::invoke(step, *state, request);
        };
    };
    // Each step is busy first, where it is kept so.
    const auto serve = [&](const char* url, std::function<WebAnswer(const WebRequest&)> step) {
        web.handle(url,
                   [state = state_, url = std::string{url}, step = std::move(step)](const auto& request) {
                       std::optional<WebAnswer> busy;
                       {
                           const std::scoped_lock lock{state->mutex};
                           busy = state->take_busy(url);
                       }
                       return busy ? *std::move(busy) : step(request);
                   });
    };
    serve(device_code_url, locked(&State::give_device_code));
    serve(token_url, [state = state_, grant = locked(&State::give_microsoft_token)](const auto& request) {
        std::function<void()> action;
        {
            const std::scoped_lock lock{state->mutex};
            action = std::exchange(state->before_grant, nullptr);
        }
        if (action)
            action();
        return grant(request);
    });
    serve(xbox_user_url, authenticate_xbox_user);
    serve(xsts_url, authorize_xsts);
    serve(login_url, locked(&State::give_game_token));
    serve(profile_url, give_profile);
    serve(certificates_url, give_certificates);
}

void StandInMicrosoft::refuse_polls(std::vector<std::string> codes) {
    const std::scoped_lock lock{state_->mutex};
    state_->poll_refusals.assign(codes.begin(), codes.end());
}

void StandInMicrosoft::refuse_refreshes(std::vector<std::string> codes) {
    const std::scoped_lock lock{state_->mutex};
    state_->refresh_refusals.assign(codes.begin(), codes.end());
}

void StandInMicrosoft::keep_login_busy(int count, std::optional<std::string> retry_after) {
    WebAnswer busy{.status = 429, .content_type = ""};
    if (retry_after)
        busy.headers.emplace("Retry-After", *std::move(retry_after));
    keep_busy(login_url, count, std::move(busy));
}

void StandInMicrosoft::keep_busy(std::string_view url, int count, WebAnswer busy) {
    const std::scoped_lock lock{state_->mutex};
    state_->busy.insert_or_assign(std::string{url}, std::pair{count, std::move(busy)});
}

void StandInMicrosoft::before_next_grant(std::function<void()> action) {
    const std::scoped_lock lock{state_->mutex};
    state_->before_grant = std::move(action);
}

void StandInMicrosoft::withhold_approval() {
    const std::scoped_lock lock{state_->mutex};
    state_->withheld = true;
}

void StandInMicrosoft::approve() {
    const std::scoped_lock lock{state_->mutex};
    state_->withheld = false;
}

std::string StandInMicrosoft::access_token() const {
    const std::scoped_lock lock{state_->mutex};
    return secret("game", state_->game_tokens);
}

std::string StandInMicrosoft::refresh_token() const {
    const std::scoped_lock lock{state_->mutex};
    return secret("refresh", state_->refresh_tokens);
}

void StandInMicrosoft::revoke_logins() {
    const std::scoped_lock lock{state_->mutex};
    state_->revoked_tokens = state_->refresh_tokens;
}

void StandInMicrosoft::store_login(const Paths& paths, std::string_view account_id, Token token) {
    constexpr std::uint64_t day = 86400;
    const auto now = utc_timestamp();
    const std::scoped_lock lock{state_->mutex};
    auth::DatabaseAccount entry{.id = std::string{account_id},
                                .username = player_name,
                                .uuid = player_uuid,
                                .expires = now + 30 * day};
    entry.set_sensitive_info({.refresh_token = secret("refresh", ++state_->refresh_tokens),
                              .xbox_uid = xbox_uid,
                              .keypair = auth::Keypair{secret("private"), "public"},
                              .access_token = secret("game", ++state_->game_tokens),
                              .access_token_expires = token == Token::Fresh ? now + day : now},
                             paths.auth);
    auth::update_account(std::move(entry), paths.auth);
}

} // namespace zorv::test
