#include "auth/oauth.h"

#include "auth/client_id.h"
#include "auth/refusal_advice.h"
#include "base/error.h"
#include "base/json/record.h"
#include "base/text.h"
#include "net/refusal_words.h"

namespace zorv::auth {

static json::Form<DeviceAuthorization> describe(json::Tag<DeviceAuthorization>) {
    using Answer = DeviceAuthorization;
    return json::record(
        "DeviceAuthorizationResponse",
        json::required("device_code", &Answer::device_code),
        json::required("user_code", &Answer::user_code),
        json::required("verification_uri", &Answer::verification_uri).alias("verification_url"),
        json::required("expires_in", &Answer::expires_in),
        json::defaulted("interval", &Answer::interval));
}

static json::Form<MicrosoftTokens> describe(json::Tag<MicrosoftTokens>) {
    return json::record("TokenResponse",
                        json::required("access_token", &MicrosoftTokens::access_token),
                        json::optional("refresh_token", &MicrosoftTokens::refresh_token));
}

namespace {

constexpr auto device_code_url = "https://login.microsoftonline.com/consumers/oauth2/v2.0/devicecode";
constexpr auto token_url = "https://login.microsoftonline.com/consumers/oauth2/v2.0/token";
constexpr std::chrono::seconds slow_down_step{5};

struct Refusal {
    std::string code;
    std::optional<std::string> description;
    std::optional<std::string> uri;
    /// Not in the answer: its status.
    int status = 0;
};

json::Form<Refusal> describe(json::Tag<Refusal>) {
    return json::record("ErrorResponse",
                        json::required("error", &Refusal::code),
                        json::optional("error_description", &Refusal::description),
                        json::optional("error_uri", &Refusal::uri));
}

/// The ends of a sign-in that the player can act on, in their words.
std::optional<std::string_view> explain_sign_in_refusal(std::string_view code) {
    if (code == "authorization_declined" || code == "access_denied")
        return "The sign-in was declined in the browser. Sign in again to use this account";
    if (code == "expired_token")
        return "The sign-in code expired before it was entered. Sign in again for a new code";
    if (code == "bad_verification_code")
        return "Microsoft did not recognise the sign-in code. Sign in again for a new code";
    return std::nullopt;
}

/// The refusals of a refresh that mean the player must sign in again.
std::optional<std::string_view> explain_withdrawal(std::string_view code) {
    if (code == "invalid_grant")
        return "Your Microsoft sign-in has expired or was withdrawn";
    if (code == "interaction_required")
        return "Microsoft needs you to sign in again, for example to confirm that it is you";
    if (code == "consent_required")
        return "Microsoft needs you to allow this launcher to use your account again";
    if (code == "login_required")
        return "Microsoft needs you to sign in again";
    return std::nullopt;
}

constexpr std::string_view service_name = "Microsoft's sign-in service";

/// A refusal that the launcher has no words of its own for: the service's stay beneath, for whoever mends it.
std::string refusing_service_words(int status) {
    return net::refusal_sentence(service_name, status, advice_to_sign_in_again);
}

/// Refusals of the application itself, which no account that signs in changes.
bool refuses_application(std::string_view code) {
    return code == "invalid_client" || code == "unauthorized_client";
}

/// Refusals of the request as the launcher makes it, which a newer launcher may make as Microsoft takes it.
bool refuses_request(std::string_view code) {
    return code == "invalid_request" || code == "invalid_scope" || code == "unsupported_grant_type";
}

/// Microsoft's words for an application id that it has never registered: AADSTS700016, "Application with
/// identifier ... was not found in the directory".
bool names_unknown_application(const Refusal& refusal) {
    return refusal.code == "unauthorized_client" ||
           (refusal.description && contains(*refusal.description, "AADSTS700016"));
}

[[noreturn]] void fail_with(const Refusal& refusal, std::string_view client_id) {
    auto text = refusal.code;
    if (refusal.description)
        text += fmt::format(": {}", *refusal.description);
    if (refusal.uri)
        text += fmt::format(" (see {})", *refusal.uri);
    auto error = Error{text}.under("Server returned an error response");
    // Microsoft's own description is meant for developers, with trace ids and times: it stays beneath.
    if (const auto words = explain_sign_in_refusal(refusal.code))
        throw error.under_for_player(std::string{*words});
    if (refusal.code == "temporarily_unavailable")
        throw error.under_for_player(
            fmt::format("{} is not available for the moment. Try again in a few minutes", service_name));
    if (refusal.status >= 500)
        throw error.under_for_player(net::failure_sentence(service_name, refusal.status));
    if (client_id == unregistered_client_id && names_unknown_application(refusal))
        throw error.under_for_player(
            "This build has no registered Microsoft application id. Register an application with "
            "Microsoft, then configure the build with -DZORV_MS_CLIENT_ID=<its id>");
    if (refuses_application(refusal.code))
        throw error.under_for_player(
            net::not_allowed_sentence(service_name, {}, advice_for_a_copy_not_allowed));
    if (refuses_request(refusal.code))
        throw error.under_for_player(
            net::refusal_sentence(service_name, refusal.status, net::refusal_advice_to_update));
    throw error.under_for_player(refusing_service_words(refusal.status));
}

/// What the server granted, or why it did not.
template <class T>
struct Answer : std::variant<T, Refusal> {
    using std::variant<T, Refusal>::variant;

    bool is_refused_as(std::string_view code) const {
        const auto* refusal = std::get_if<Refusal>(this);
        return refusal && refusal->code == code;
    }

    T granted(std::string_view client_id) const {
        if (const auto* refusal = std::get_if<Refusal>(this))
            fail_with(*refusal, client_id);
        return std::get<T>(*this);
    }
};

template <class T>
Answer<T> ask(const OAuthClient& client, const char* url, net::FormFields fields,
              const std::stop_token& stop) {
    auto request = net::Request::post_form(url, fields);
    request.headers.push_back({"Accept", "application/json"});
    auto response = with_context("Request failed", [&] {
        return send_while_busy(request, client.http, {.name = service_name}, client.pause, stop);
    });
    const auto body = with_context("Request failed", [&] { return response.read_body(); });

    const auto status = response.status();
    const bool granted = status == 200;
    const auto read = [&] {
        const auto type = response.header("Content-Type");
        if (granted && type && !to_ascii_lower(*type).starts_with("application/json"))
            fail("Other error: Unexpected response Content-Type: {}, should be application/json", *type);
        if (body.empty()) {
            const Error empty{fmt::format("Other error: Server returned empty {}",
                                          granted ? "response body" : "error response")};
            // A failing server is told so above; a refusal that gives no reason still names who refused.
            if (status >= 500)
                throw empty;
            if (granted)
                throw empty.under_for_player(
                    fmt::format("{} sent an empty answer. Try again later", service_name));
            throw empty.under_for_player(status == 429
                                             ? net::limit_sentence(service_name)
                                             : net::unexplained_refusal_sentence(service_name, status));
        }
        const auto parse = [&] {
            return with_context("Failed to parse server response", [&] {
                if (granted)
                    return Answer<T>{json::read_text<T>(body)};
                auto refusal = json::read_text<Refusal>(body);
                refusal.status = status;
                return Answer<T>{std::move(refusal)};
            });
        };
        // A refusal that is not the service's JSON still says who refused; a failing server's says so above.
        if (granted || status >= 500)
            return parse();
        return with_player_context(refusing_service_words(status), parse);
    };
    // A failing server may send anything, or nothing: what it sent is told beneath.
    if (status >= 500 && status <= 599)
        return with_player_context(net::failure_sentence(service_name, status), read);
    // What a network puts in place of a granted answer is its page; a refusal's is the service's own.
    if (!granted)
        return read();
    return net::reading_answer(response.url().host, body, read, response.header("Content-Type"));
}

} // namespace

DeviceAuthorization OAuthClient::request_device_code(const std::stop_token& stop) const {
    const net::FormFields fields{{"client_id", client_id}, {"scope", microsoft_scope}};
    return ask<DeviceAuthorization>(*this, device_code_url, fields, stop).granted(client_id);
}

MicrosoftTokens OAuthClient::await_approval(const DeviceAuthorization& authorization,
                                            const std::stop_token& stop) const {
    const net::FormFields fields{{"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                                 {"device_code", authorization.device_code},
                                 {"client_id", client_id}};
    const auto start = std::chrono::steady_clock::now();
    // As a floating-point number, no lifetime can overflow the clock.
    const std::chrono::duration<double> lifetime{authorization.expires_in};
    std::chrono::seconds interval{authorization.interval};

    while (std::chrono::steady_clock::now() - start <= lifetime) {
        const auto answer = ask<MicrosoftTokens>(*this, token_url, fields, stop);
        if (answer.is_refused_as("slow_down"))
            interval += slow_down_step;
        else if (!answer.is_refused_as("authorization_pending"))
            return answer.granted(client_id);
        pause(interval, stop);
    }
    fail_with({.code = "expired_token", .description = "This device code has expired."}, client_id);
}

std::variant<MicrosoftTokens, WithdrawnLogin> OAuthClient::refresh(std::string_view refresh_token,
                                                                   const std::stop_token& stop) const {
    // No scope: the refreshed token keeps those of the sign-in.
    const net::FormFields fields{
        {"grant_type", "refresh_token"}, {"refresh_token", refresh_token}, {"client_id", client_id}};
    const auto answer = ask<MicrosoftTokens>(*this, token_url, fields, stop);
    if (const auto* refusal = std::get_if<Refusal>(&answer))
        if (const auto reason = explain_withdrawal(refusal->code))
            return WithdrawnLogin{std::string{*reason}};
    return answer.granted(client_id);
}

} // namespace zorv::auth
