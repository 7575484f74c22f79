#include "auth/account_manager.h"

#include "auth/database.h"
#include "auth/microsoft_login.h"
#include "auth/oauth.h"
#include "common/timestamp.h"
#include "support/auth/stand_in_microsoft.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/background.h"

#include <gmock/gmock.h>

namespace zorv::auth {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using Microsoft = test::StandInMicrosoft;

class SignIn : public testing::Test {
protected:
    /// As a newly started launcher would.
    Account authenticate(bool offline = false, std::stop_token stop = {}) {
        AccountManager manager{client_id};
        manager.add_account({.id = "me"});
        manager.choose_account("me");
        manager.authenticate_chosen_account(paths, client, offline, prompts, output.job(std::move(stop)));
        return *manager.get_chosen_account();
    }

    std::string failure(bool offline = false) {
        return test::failure_of([&] { authenticate(offline); });
    }

    DatabaseAccount entry() { return AuthDatabase::open(paths.auth).accounts.at("me"); }
    SensitiveAccountInfo secrets() { return entry().get_sensitive_info(paths.auth, prompts, output.job()); }
    std::size_t sign_ins() { return web.requests_to(Microsoft::device_code_url).size(); }

    test::ThrowawayProfile profile;
    const Paths& paths = profile.paths();
    test::StandInWeb web;
    Microsoft microsoft{web};
    net::HttpClient client;
    test::RecordingOutput output;
    ReportedSignIn prompts{output.job()};
    std::string client_id = "registered";
};

TEST_F(SignIn, ShowsTheCodeAndStoresALoginThatIsThenReused) {
    microsoft.refuse_polls({"authorization_pending"});
    const auto account = authenticate();

    EXPECT_TRUE(output.has_shown(Microsoft::verification_uri) && output.has_shown(Microsoft::user_code));
    EXPECT_EQ(account.username, Microsoft::player_name);
    EXPECT_EQ(account.uuid, Microsoft::player_uuid);
    EXPECT_EQ(account.xbox_uid, Microsoft::xbox_uid);
    EXPECT_EQ(account.access_token, microsoft.access_token());
    EXPECT_EQ(account.keypair.value().public_key, "public");
    EXPECT_EQ((entry().expires - secrets().access_token_expires.value()) / 86400, 179);
    // One for each service: the profile and the certificates come over the login's connection, whose
    // handshake a second one would make again.
    EXPECT_EQ(web.connection_count(), 4U);

    EXPECT_FALSE(output.has_shown(Microsoft::secret_mark));
    for (const auto& file : fs::directory_iterator{paths.auth})
        EXPECT_THAT(read_file(file), Not(HasSubstr(Microsoft::secret_mark)));

    web.forget_requests();
    EXPECT_EQ(authenticate(), account);
    EXPECT_THAT(web.requests(), IsEmpty());
}

TEST_F(SignIn, PollsMoreSlowlyEachTimeItIsToldTo) {
    microsoft.refuse_polls({"authorization_pending", "slow_down", "slow_down", "authorization_pending"});
    std::vector<std::chrono::milliseconds> pauses;
    const OAuthClient oauth{client_id, client, [&](auto delay, const auto&) { pauses.push_back(delay); }};
    auto authorization = oauth.request_device_code({});
    authorization.interval = 5;

    oauth.await_approval(authorization, {});
    EXPECT_THAT(pauses, ElementsAre(5s, 10s, 15s, 15s));
}

TEST_F(SignIn, CanBeCancelledWhileItWaitsAndBlocksNobodyMeanwhile) {
    microsoft.withhold_approval();
    test::Background waiting{"the cancelled sign-in", [&](const std::stop_token& stop) {
                                 ignore_failure("the sign-in is cancelled by the test",
                                                [&] { authenticate(false, stop); });
                             }};
    web.wait_for_request(Microsoft::token_url);
    microsoft.store_login(paths, "other");
    waiting.request_stop();

    // Only a cancellation gets past `attempt`.
    EXPECT_THROW(waiting.get(), Error);
}

TEST_F(SignIn, KeepsWhatOthersStoredWhileItWaited) {
    web.handle(Microsoft::certificates_url, [&](const auto&) {
        microsoft.store_login(paths, "other");
        return test::WebAnswer{.body = R"({"keyPair": {"private_key": "a", "public_key": "b"}})"};
    });
    authenticate();
    EXPECT_EQ(AuthDatabase::open(paths.auth).accounts.size(), 2);
}

TEST_F(SignIn, NamesTheStepThatFailedAndStoresNothing) {
    struct Case {
        const char* url;
        test::WebAnswer answer;
        const char* chain;
    };
    const Case cases[] = {
        {Microsoft::device_code_url,
         {.status = 500},
         "Failed to execute authorization and generate login page: Microsoft's sign-in service failed (HTTP "
         "status 500). Try again later: Other error: Server returned empty error response"},
        {Microsoft::device_code_url,
         {.body = R"({"device_code": "d", "user_code": "u", "verification_url": "v", "expires_in": 0})"},
         "Failed to get Microsoft token: The sign-in code expired before it was entered. Sign in again for a "
         "new code: Server returned an error response: expired_token: This device code has expired."},
        {Microsoft::token_url,
         {.status = 400, .body = R"({"error": "access_denied"})"},
         "Failed to get Microsoft token: The sign-in was declined in the browser. Sign in again to use this "
         "account: Server returned an error response: access_denied"},
        {Microsoft::token_url,
         {.status = 400,
          .body = R"({"error": "authorization_declined", "error_description": "AADSTS70000"})"},
         "Failed to get Microsoft token: The sign-in was declined in the browser. Sign in again to use this "
         "account: Server returned an error response: authorization_declined: AADSTS70000"},
        {Microsoft::token_url,
         {.status = 400, .body = R"({"error": "expired_token", "error_description": "AADSTS70020"})"},
         "Failed to get Microsoft token: The sign-in code expired before it was entered. Sign in again for a "
         "new code: Server returned an error response: expired_token: AADSTS70020"},
        {Microsoft::token_url,
         {.status = 400, .body = R"({"error": "bad_verification_code", "error_description": "AADSTS70019"})"},
         "Failed to get Microsoft token: Microsoft did not recognise the sign-in code. Sign in again for a "
         "new "
         "code: Server returned an error response: bad_verification_code: AADSTS70019"},
        {Microsoft::token_url,
         {.status = 400, .body = R"({"error": "invalid_client", "error_description": "AADSTS7000218"})"},
         "Failed to get Microsoft token: Microsoft's sign-in service does not allow this copy of the "
         "launcher. Signing in again will not help: look for an update of the launcher, or ask whoever "
         "built this copy: Server returned an error response: invalid_client: AADSTS7000218"},
        {Microsoft::token_url,
         {.body = R"({"access_token": "s3cret)"},
         "Failed to get Microsoft token: login.microsoftonline.com sent an answer that the launcher cannot "
         "read. Try again later: Failed to parse server response"},
        {Microsoft::xbox_user_url,
         {.body = R"({"Token": "s3cret", "DisplayClaims": {"xui": []}})"},
         "Failed to authenticate account: Failed to get Minecraft token: missing claims from response: Xbox "
         "Live's sign-in service sent an answer that the launcher cannot read. Try again later"},
        {Microsoft::xsts_url,
         {.status = 401},
         "Failed to authenticate account: Failed to get Minecraft token"},
        {Microsoft::profile_url, {.status = 404}, "Failed to get Microsoft account profile"},
        {Microsoft::certificates_url,
         {.body = "{}"},
         "Failed to get user certificate: api.minecraftservices.com sent an answer that the launcher cannot "
         "read. Try again later: missing field `keyPair`"},
    };
    for (const auto& [url, answer, chain] : cases) {
        microsoft = Microsoft{web};
        web.serve_answer(url, answer);
        const auto text = failure();
        EXPECT_THAT(text, StartsWith(std::string{"Failed to update account authentication: "} + chain));
        EXPECT_THAT(text, Not(HasSubstr(Microsoft::secret_mark)));
    }
    EXPECT_THAT(AuthDatabase::open(paths.auth).accounts, IsEmpty());
}

TEST_F(SignIn, SaysWhyTheServicesRefuseAnAccountAndNothingOfSuccess) {
    const auto xsts_refusal = [](std::uint64_t code) {
        return test::WebAnswer{
            .status = 401,
            .body = fmt::format(
                R"({{"Identity": "0", "XErr": {}, "Message": "", "Redirect": "https://start.ui.xboxlive.com/Ask"}})",
                code)};
    };
    struct Case {
        const char* url;
        test::WebAnswer answer;
        const char* words;
    };
    const Case cases[] = {
        {Microsoft::xsts_url,
         xsts_refusal(2148916233),
         "has no Xbox profile yet. Sign in once at https://www.xbox.com"},
        {Microsoft::xsts_url, xsts_refusal(2148916235), "Xbox Live is not available in the country"},
        {Microsoft::xsts_url, xsts_refusal(2148916236), "needs adult verification"},
        {Microsoft::xsts_url, xsts_refusal(2148916237), "needs adult verification"},
        {Microsoft::xsts_url, xsts_refusal(2148916238), "an adult must add it to their Microsoft family"},
        {Microsoft::xsts_url, xsts_refusal(2148916227), "Xbox Live refused this account (XErr 2148916227)"},
        {Microsoft::profile_url,
         {.status = 404,
          .body = R"({"path": "/minecraft/profile", "errorType": "NOT_FOUND", "error": "NOT_FOUND",
                      "errorMessage": "The server has not found anything matching the request URI",
                      "developerMessage": "The server has not found anything matching the request URI"})"},
         "does not own Minecraft: Java Edition, or has not chosen a player name yet"},
    };
    for (const auto& [url, answer, words] : cases) {
        microsoft = Microsoft{web};
        output.clear();
        web.serve_answer(url, answer);
        EXPECT_THAT(failure(), HasSubstr(words));
        EXPECT_FALSE(output.has_shown("Authentication successful")) << words;
    }
    EXPECT_THAT(AuthDatabase::open(paths.auth).accounts, IsEmpty());
}

// No step but the busy game login is asked again, but a service that fails says which it was.
TEST_F(SignIn, NamesTheServiceThatFailedAndToTryAgainLater) {
    struct Case {
        const char* url;
        int status;
        const char* words;
    };
    const Case cases[] = {
        {Microsoft::device_code_url,
         503,
         "Microsoft's sign-in service failed (HTTP status 503). Try again later"},
        {Microsoft::token_url, 500, "Microsoft's sign-in service failed (HTTP status 500). Try again later"},
        {Microsoft::xbox_user_url,
         503,
         "Xbox Live's sign-in service failed (HTTP status 503). Try again later"},
        {Microsoft::xsts_url,
         500,
         "Xbox Live's authorization service failed (HTTP status 500). Try again later"},
        {Microsoft::login_url, 503, "The Minecraft login service failed (HTTP status 503). Try again later"},
        {Microsoft::profile_url,
         503,
         "The Minecraft profile service failed (HTTP status 503). Try again later"},
        {Microsoft::certificates_url,
         500,
         "Failed to get user certificate: The Minecraft certificates service failed (HTTP status 500). Try "
         "again later: "},
    };
    for (const auto& [url, status, words] : cases) {
        microsoft = Microsoft{web};
        web.forget_requests();
        output.clear();
        web.serve_answer(
            url, {.status = status, .body = "<html>Service Unavailable</html>", .content_type = "text/html"});
        EXPECT_THAT(failure(), HasSubstr(words)) << url;
        EXPECT_EQ(web.requests_to(url).size(), 1) << url;
        EXPECT_FALSE(output.has_shown("Authentication successful")) << url;
    }
    EXPECT_THAT(AuthDatabase::open(paths.auth).accounts, IsEmpty());

    // One that asks not to be asked again for long says from when, and is asked nothing more before then.
    microsoft = Microsoft{web};
    web.forget_requests();
    web.serve_answer(Microsoft::xsts_url,
                     {.status = 503, .headers = {{"Retry-After", "Fri, 01 Jan 2300 00:00:00 GMT"}}});
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(test::player_sentence_of([&] { authenticate(); }),
                  "Xbox Live's authorization service failed (HTTP status 503). Try again later, from "
                  "2300-01-01 00:00 UTC");
    EXPECT_EQ(web.requests_to(Microsoft::xsts_url).size(), 1);
}

// Microsoft's and Xbox Live's answers that this launcher has no words of its own for keep theirs beneath.
TEST_F(SignIn, PutsItsWordsAboveWhatTheServiceSaid) {
    struct Case {
        const char* url;
        test::WebAnswer answer;
        const char* words;
    };
    const Case cases[] = {
        {Microsoft::token_url,
         {.status = 400,
          .body =
              R"({"error": "temporarily_unavailable", "error_description": "AADSTS90033: A transient error",
                      "error_uri": "https://login.microsoftonline.com/error?code=90033"})"},
         "Failed to get Microsoft token: Microsoft's sign-in service is not available for the moment. Try "
         "again "
         "in a few minutes: Server returned an error response: temporarily_unavailable: AADSTS90033: A "
         "transient "
         "error (see https://login.microsoftonline.com/error?code=90033)"},
        {Microsoft::xsts_url,
         {.status = 401,
          .body =
              R"({"Identity": "0", "XErr": 2148916227, "Message": "", "Redirect": "https://support.xbox.com/x"})"},
         "Xbox Live refused this account (XErr 2148916227) for a reason that this launcher does not know. "
         "Sign in "
         "at https://www.xbox.com to see what Xbox Live asks of it, then sign in here again (see "
         "https://support.xbox.com/x): HTTP status 401"},
        {Microsoft::profile_url,
         {.status = 404},
         "Failed to get Microsoft account profile: The Minecraft profile service found no profile for this "
         "account. This Microsoft account does not own Minecraft: Java Edition"},
    };
    for (const auto& [url, answer, words] : cases) {
        microsoft = Microsoft{web};
        web.serve_answer(url, answer);
        EXPECT_THAT(failure(), HasSubstr(words)) << url;
    }
}

// A refusal of Microsoft's that this launcher has no words of its own for, or that is not its JSON, still
// says who refused and what to do, with the code, its description and the raw answer beneath.
TEST_F(SignIn, NamesMicrosoftInARefusalThatItHasNoWordsFor) {
    const auto refused = [](int status) {
        return fmt::format("Microsoft's sign-in service refused the request (HTTP status {}). Sign in again, "
                           "and if it lasts, try again later",
                           status);
    };
    // What the launcher asks for, which a newer one may ask for as Microsoft takes it.
    const auto refused_as_asked = [](int status) {
        return fmt::format(
            "Microsoft's sign-in service refused the request (HTTP status {}). Try again later, "
            "and if it lasts, look for an update of the launcher",
            status);
    };
    struct Case {
        const char* url;
        test::WebAnswer answer;
        std::string sentence;
        const char* beneath;
    };
    const Case cases[] = {
        {Microsoft::device_code_url,
         {.status = 400,
          .body =
              R"({"error": "invalid_scope", "error_description": "AADSTS70011: The scope is not valid"})"},
         refused_as_asked(400),
         "Server returned an error response: invalid_scope: AADSTS70011: The scope is not valid"},
        {Microsoft::token_url,
         {.status = 400, .body = R"({"error": "unknown_error"})"},
         refused(400),
         "Server returned an error response: unknown_error"},
        {Microsoft::token_url,
         {.status = 400, .body = "Bad Request", .content_type = "text/plain"},
         refused(400),
         "Failed to parse server response"},
        {Microsoft::device_code_url,
         {.status = 403, .body = "<html><body>Forbidden</body></html>", .content_type = "text/html"},
         refused(403),
         "Failed to parse server response"},
    };
    for (const auto& [url, answer, sentence, beneath] : cases) {
        microsoft = Microsoft{web};
        web.serve_answer(url, answer);
        EXPECT_EQ(test::player_sentence_of([&] { authenticate(); }), sentence) << url;
        EXPECT_THAT(failure(), HasSubstr(sentence + ": " + beneath)) << url;
    }

    // A refresh that is refused so signs in again no more than any other failure of it does.
    microsoft = Microsoft{web};
    web.forget_requests();
    microsoft.store_login(paths, "me", Microsoft::Token::Stale);
    microsoft.refuse_refreshes({"invalid_request"});
    EXPECT_EQ(test::player_sentence_of([&] { authenticate(); }), refused_as_asked(400));
    EXPECT_EQ(sign_ins(), 0);
}

// What a new sign-in cannot mend does not ask for one: a service that does not allow this copy of the
// launcher says so, with its words where it gives any, and one that takes no more requests for now, that it
// is to be tried again later.
TEST_F(SignIn, SaysWhatToDoWhereSigningInAgainWouldNotHelp) {
    const std::string not_allowed =
        " does not allow this copy of the launcher{}. Signing in again will not help: look for an update of "
        "the launcher, or ask whoever built this copy";
    const auto app_refusal = [](std::string_view path) {
        return test::WebAnswer{
            .status = 403,
            .body = fmt::format(R"({{"path": "{}", "errorMessage": "Invalid app registration, see )"
                                R"(https://aka.ms/AppRegInfo for more information"}})",
                                path)};
    };
    const auto app_words =
        R"( ("Invalid app registration, see https://aka.ms/AppRegInfo for more information"))";
    const auto busy = test::WebAnswer{.status = 429, .content_type = ""};
    struct Case {
        const char* url;
        test::WebAnswer answer;
        std::string sentence;
    };
    const Case cases[] = {
        {Microsoft::login_url,
         app_refusal("/authentication/login_with_xbox"),
         "The Minecraft login service" + fmt::format(fmt::runtime(not_allowed), app_words)},
        {Microsoft::profile_url,
         app_refusal("/minecraft/profile"),
         "The Minecraft profile service" + fmt::format(fmt::runtime(not_allowed), app_words)},
        {Microsoft::certificates_url,
         {.status = 403, .content_type = ""},
         "The Minecraft certificates service" + fmt::format(fmt::runtime(not_allowed), "")},
        {Microsoft::device_code_url,
         {.status = 400,
          .body = R"({"error": "unauthorized_client", "error_description": "AADSTS700016: Application with )"
                  R"(identifier 'registered' was not found in the directory 'Microsoft Accounts'"})"},
         "Microsoft's sign-in service" + fmt::format(fmt::runtime(not_allowed), "")},
        {Microsoft::token_url,
         {.status = 401, .body = R"({"error": "invalid_client"})"},
         "Microsoft's sign-in service" + fmt::format(fmt::runtime(not_allowed), "")},
        {Microsoft::device_code_url,
         busy,
         "Microsoft's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::token_url,
         {.status = 429, .body = R"({"error": "too_many_requests"})"},
         "Microsoft's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::xbox_user_url,
         busy,
         "Xbox Live's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::xsts_url,
         busy,
         "Xbox Live's authorization service takes no more requests for now. Try again later"},
        {Microsoft::profile_url,
         busy,
         "The Minecraft profile service takes no more requests for now. Try again later"},
        {Microsoft::certificates_url,
         busy,
         "The Minecraft certificates service takes no more requests for now. Try again later"},
    };
    for (const auto& [url, answer, sentence] : cases) {
        microsoft = Microsoft{web};
        web.forget_requests();
        web.serve_answer(url, answer);
        EXPECT_EQ(test::player_sentence_of([&] { authenticate(); }), sentence) << url;
        EXPECT_EQ(web.requests_to(url).size(), 1) << url;
    }
    EXPECT_THAT(AuthDatabase::open(paths.auth).accounts, IsEmpty());
}

TEST_F(SignIn, TakesAProfileWithoutSkinsOrCapes) {
    web.serve_answer(
        Microsoft::profile_url,
        {.body =
             fmt::format(R"({{"id": "{}", "name": "{}"}})", Microsoft::player_uuid, Microsoft::player_name)});
    EXPECT_EQ(authenticate().username, Microsoft::player_name);
}

// Logins stored when the game login's own id was taken for the Xbox user's.
TEST_F(SignIn, MendsAnOldXboxUserIdFromWhatTheAnswersGive) {
    const auto store_old_form = [&] {
        microsoft.store_login(paths, "me", Microsoft::Token::Stale);
        auto stored = entry();
        auto stored_secrets = secrets();
        stored_secrets.xbox_uid = Microsoft::login_username;
        stored.set_sensitive_info(stored_secrets, paths.auth);
        update_account(stored, paths.auth);
    };
    store_old_form();
    EXPECT_EQ(authenticate().xbox_uid, Microsoft::xbox_uid);
    EXPECT_EQ(secrets().xbox_uid, Microsoft::xbox_uid);

    // XSTS naming no Xbox user: better none than the game login's id.
    store_old_form();
    web.serve_answer(
        Microsoft::xsts_url,
        {.body = R"({"Token": "xsts-s3cret-0", "DisplayClaims": {"xui": [{"uhs": "xsts-hash"}]}})"});
    EXPECT_EQ(authenticate().xbox_uid, std::nullopt);
    EXPECT_EQ(secrets().xbox_uid, std::nullopt);
}

TEST_F(SignIn, ALoginWithoutARefreshTokenSignsInAgainNextTime) {
    web.serve_answer(Microsoft::token_url,
                     {.body = R"({"token_type": "Bearer", "access_token": "microsoft-s3cret-0"})"});
    EXPECT_TRUE(authenticate().is_authenticated());
    EXPECT_EQ(secrets().refresh_token, std::nullopt);
    EXPECT_TRUE(authenticate().is_authenticated());
    EXPECT_EQ(sign_ins(), 2);
}

TEST_F(SignIn, ExplainsAFailureOfABuildWithoutAnApplicationId) {
    client_id = unregistered_client_id;
    microsoft.refuse_polls({"unauthorized_client"});
    EXPECT_THAT(failure(), HasSubstr("ZORV_MS_CLIENT_ID"));

    // Microsoft's words for an application that it does not know, and nothing else, are told so.
    microsoft = Microsoft{web};
    web.serve_answer(
        Microsoft::device_code_url,
        {.status = 400,
         .body = R"({"error": "invalid_request", "error_description": "AADSTS700016: Application with )"
                 R"(identifier '00000000-0000-0000-0000-000000000000' was not found in the directory"})"});
    EXPECT_THAT(failure(), HasSubstr("This build has no registered Microsoft application id"));
    for (const auto& answer : {test::WebAnswer{.status = 503},
                               test::WebAnswer{.status = 400, .body = R"({"error": "invalid_scope"})"}}) {
        microsoft = Microsoft{web};
        web.serve_answer(Microsoft::device_code_url, answer);
        EXPECT_THAT(failure(), Not(HasSubstr("application id"))) << answer.status;
    }
    microsoft = Microsoft{web};
    web.set_offline(true);
    EXPECT_THAT(failure(), Not(HasSubstr("application id")));
}

TEST_F(SignIn, RefreshesAStaleTokenWithoutExtendingTheLogin) {
    microsoft.store_login(paths, "me", Microsoft::Token::Stale);
    const auto expires = entry().expires;
    const auto old = secrets();

    const auto account = authenticate();

    EXPECT_EQ(sign_ins(), 0);
    EXPECT_NE(account.access_token, old.access_token);
    EXPECT_EQ(account.keypair, old.keypair);
    EXPECT_EQ(secrets().access_token, account.access_token);
    EXPECT_GT(secrets().access_token_expires, utc_timestamp());
    EXPECT_NE(secrets().refresh_token, old.refresh_token);
    EXPECT_EQ(entry().expires, expires);
    const auto refresh = web.requests_to(Microsoft::token_url).back();
    EXPECT_EQ(refresh.fields.at("grant_type"), "refresh_token");
    EXPECT_FALSE(refresh.fields.contains("scope"));
}

TEST_F(SignIn, ARefreshThatFailsKeepsTheLoginUnlessItWasWithdrawn) {
    microsoft.store_login(paths, "me", Microsoft::Token::Stale);
    web.set_offline(true);
    EXPECT_THAT(failure(),
                HasSubstr("Failed to refresh authentication: Failed to get refreshed token: Request failed"));
    EXPECT_EQ(secrets().refresh_token, microsoft.refresh_token());

    web.set_offline(false);
    microsoft.revoke_logins();
    EXPECT_TRUE(authenticate().is_authenticated());
    EXPECT_EQ(sign_ins(), 1);
}

TEST_F(SignIn, AWithdrawnLoginIsForgottenAndASignInAskedForOnceInWords) {
    struct Case {
        const char* code;
        const char* reason;
    };
    const Case cases[] = {
        {"invalid_grant", "Your Microsoft sign-in has expired or was withdrawn"},
        {"interaction_required",
         "Microsoft needs you to sign in again, for example to confirm that it is you"},
        {"consent_required", "Microsoft needs you to allow this launcher to use your account again"},
        {"login_required", "Microsoft needs you to sign in again"},
    };
    for (const auto& [code, reason] : cases) {
        microsoft = Microsoft{web};
        output.clear();
        web.forget_requests();
        microsoft.store_login(paths, "me", Microsoft::Token::Stale);
        microsoft.refuse_refreshes({code});
        microsoft.refuse_polls({"authorization_declined"});

        // Microsoft's description, meant for developers, stays beneath the sentence on the face.
        EXPECT_EQ(test::player_sentence_of([&] { authenticate(); }),
                  "The sign-in was declined in the browser. Sign in again to use this account")
            << code;
        EXPECT_TRUE(output.has_shown(reason)) << code;
        EXPECT_FALSE(output.has_shown("AADSTS")) << code;
        EXPECT_TRUE(entry().is_logged_out()) << code;

        // Asked once: the next launch goes straight to a new sign-in.
        EXPECT_TRUE(authenticate().is_authenticated()) << code;
        EXPECT_EQ(sign_ins(), 2) << code;
        EXPECT_EQ(web.requests_to(Microsoft::token_url).size(), 3) << code;
    }
}

TEST_F(SignIn, WaitsOutABusyGameLoginKeepingThePlayersApproval) {
    std::vector<std::chrono::milliseconds> pauses;
    const OAuthClient oauth{client_id, client, [&](auto delay, const auto&) { pauses.push_back(delay); }};
    microsoft.keep_login_busy(2);
    const auto login = get_online_login("me", oauth, paths.auth, prompts, output.job());
    EXPECT_EQ(login.secrets.access_token, microsoft.access_token());
    EXPECT_THAT(pauses, ElementsAre(5s, 10s));
    EXPECT_TRUE(output.has_shown("The Minecraft login service is busy; asking again in 10 seconds (2 of 3)"));
    EXPECT_EQ(sign_ins(), 1);
    EXPECT_EQ(web.requests_to(Microsoft::login_url).size(), 3);

    // A refresh too, and a login that stays busy ends in words.
    microsoft.keep_login_busy(4);
    auto stale = entry();
    auto stale_secrets = secrets();
    stale_secrets.access_token_expires = 0;
    stale.set_sensitive_info(stale_secrets, paths.auth);
    update_account(stale, paths.auth);
    EXPECT_EQ(
        test::player_sentence_of([&] { get_online_login("me", oauth, paths.auth, prompts, output.job()); }),
        "The Minecraft login service is busy, and was still busy after 3 more tries. Try again in a few "
        "minutes");
    EXPECT_THAT(pauses, ElementsAre(5s, 10s, 5s, 10s, 20s));
    EXPECT_EQ(sign_ins(), 1);
    // Microsoft has spent the stored refresh token for the one it gave.
    EXPECT_EQ(secrets().refresh_token, microsoft.refresh_token());
}

// A wait that is over, or of nothing, is no wait: each step of the sign-in whose refusal names one is asked
// again after the busy login's own pauses, and one that stays so is refused after them, as it was at once.
TEST_F(SignIn, AsksABusyStepAgainWhoseWaitIsOver) {
    std::vector<std::chrono::milliseconds> pauses;
    const OAuthClient oauth{client_id, client, [&](auto delay, const auto&) { pauses.push_back(delay); }};
    const struct {
        const char* url;
        const char* service;
        /// Whether the step is met in a refresh, else in a sign-in.
        bool refreshes;
        /// What a player reads of a step that stays busy.
        std::string sentence;
    } steps[] = {
        {Microsoft::device_code_url,
         "Microsoft's sign-in service",
         false,
         "Microsoft's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::token_url,
         "Microsoft's sign-in service",
         false,
         "Microsoft's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::token_url,
         "Microsoft's sign-in service",
         true,
         "Microsoft's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::xbox_user_url,
         "Xbox Live's sign-in service",
         true,
         "Xbox Live's sign-in service takes no more requests for now. Try again later"},
        {Microsoft::xsts_url,
         "Xbox Live's authorization service",
         true,
         "Xbox Live's authorization service takes no more requests for now. Try again later"},
        {Microsoft::login_url,
         "The Minecraft login service",
         true,
         "The Minecraft login service is busy, and was still busy after 3 more tries. Try again in a few "
         "minutes"},
        {Microsoft::profile_url,
         "The Minecraft profile service",
         false,
         "The Minecraft profile service takes no more requests for now. Try again later"},
        {Microsoft::certificates_url,
         "The Minecraft certificates service",
         false,
         "The Minecraft certificates service takes no more requests for now. Try again later"},
    };
    const test::WebAnswer over[] = {
        {.status = 429, .content_type = "", .headers = {{"Retry-After", "0"}}},
        {.status = 429, .content_type = "", .headers = {{"Retry-After", "Sat, 01 Jan 2000 00:00:00 GMT"}}},
        {.status = 429, .headers = {{"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "0"}}},
        {.status = 503, .content_type = "", .headers = {{"Retry-After", "0"}}},
    };
    const auto start = [&](const auto& step, const test::WebAnswer& busy, int count) {
        microsoft = Microsoft{web};
        pauses.clear();
        web.forget_requests();
        output.clear();
        if (step.refreshes)
            microsoft.store_login(paths, "me", Microsoft::Token::Stale);
        else
            logout_account("me", paths.auth);
        microsoft.keep_busy(step.url, count, busy);
    };
    for (const auto& step : steps) {
        const auto row = fmt::format("{} {}", step.url, step.refreshes);
        for (const auto& busy : over) {
            start(step, busy, 1);
            const auto login = get_online_login("me", oauth, paths.auth, prompts, output.job());
            EXPECT_EQ(login.secrets.access_token, microsoft.access_token()) << row;
            EXPECT_THAT(pauses, ElementsAre(5s)) << row;
            EXPECT_EQ(web.requests_to(step.url).size(), 2) << row;
            EXPECT_TRUE(
                output.has_shown(fmt::format("{} is busy; asking again in 5 seconds (1 of 3)", step.service)))
                << row << testing::PrintToString(output.lines());
        }
        // Asked again a few times, and no more.
        start(step, over[0], 10);
        EXPECT_EQ(test::player_sentence_of(
                      [&] { get_online_login("me", oauth, paths.auth, prompts, output.job()); }),
                  step.sentence)
            << row;
        EXPECT_THAT(pauses, ElementsAre(5s, 10s, 20s)) << row;
        EXPECT_EQ(web.requests_to(step.url).size(), 4) << row;
    }
}

// A wait that the login names is waited out by the HTTP client, and shown as it begins.
TEST_F(SignIn, ShowsTheWaitThatABusyGameLoginAsksFor) {
    std::vector<std::chrono::milliseconds> pauses;
    const OAuthClient oauth{client_id, client, [&](auto delay, const auto&) { pauses.push_back(delay); }};
    microsoft.keep_login_busy(1, "1");
    const auto login = get_online_login("me", oauth, paths.auth, prompts, output.job());
    EXPECT_EQ(login.secrets.access_token, microsoft.access_token());
    EXPECT_THAT(pauses, testing::IsEmpty());
    EXPECT_TRUE(output.has_shown("api.minecraftservices.com asks for no more requests for now: waiting 1 s "
                                 "before going on (until "));
    EXPECT_EQ(web.requests_to(Microsoft::login_url).size(), 2);
}

// A sign-in done without a word, such as the refresh that lists the accounts, still shows the operation that
// asked every wait of the busy login: the one it asks for and those taken between its tries.
TEST_F(SignIn, ShowsABusyGameLoginsWaitsToTheOperationThoughItsJobIsSilent) {
    std::vector<std::chrono::milliseconds> pauses;
    const OAuthClient oauth{client_id,
                            client.reporting_waits(net::showing_waits(output)),
                            [&](auto delay, const auto&) { pauses.push_back(delay); }};
    NoOpOutput silence;
    const Job silently{silence, silence, {}};
    for (const auto& retry_after : {std::optional<std::string>{"1"}, std::optional<std::string>{}}) {
        output.clear();
        microsoft.store_login(paths, "me", Microsoft::Token::Stale);
        microsoft.keep_login_busy(1, retry_after);
        ReportedSignIn unprompted{silently};
        const auto login = get_online_login("me", oauth, paths.auth, unprompted, silently);
        EXPECT_EQ(login.secrets.access_token, microsoft.access_token());
        EXPECT_TRUE(output.has_shown(retry_after
                                         ? "api.minecraftservices.com asks for no more requests for now: "
                                           "waiting 1 s before going on (until "
                                         : "The Minecraft login service is busy; asking again in 5 "
                                           "seconds (1 of 3)"))
            << testing::PrintToString(output.lines());
    }
    EXPECT_THAT(pauses, ElementsAre(5s));
}

TEST_F(SignIn, ALauncherWhoseRefreshLostToAnothersTakesTheOthersLogin) {
    microsoft.store_login(paths, "me", Microsoft::Token::Stale);
    // The other launcher redeems the same refresh token first.
    microsoft.before_next_grant([&] {
        AccountManager other{client_id};
        other.add_account({.id = "me"});
        other.authenticate_account("me", paths, client, prompts, output.job());
    });
    const auto account = authenticate();
    EXPECT_EQ(sign_ins(), 0);
    EXPECT_EQ(account.access_token, microsoft.access_token());
    EXPECT_EQ(secrets().refresh_token, microsoft.refresh_token());
    EXPECT_EQ(web.requests_to(Microsoft::token_url).size(), 2);
}

TEST_F(SignIn, ARefreshDoesNotUndoALogoutThatOvertookIt) {
    microsoft.store_login(paths, "me", Microsoft::Token::Stale);
    web.handle(Microsoft::token_url, [&](const auto&) {
        logout_account("me", paths.auth);
        return test::WebAnswer{.body = R"({"access_token": "microsoft-s3cret-0"})"};
    });
    // A step of its own, not a failed update.
    EXPECT_EQ(failure(),
              "Failed to update account authentication: Failed to refresh authentication: Failed to get "
              "account from database");
    EXPECT_TRUE(entry().is_logged_out());
}

TEST_F(SignIn, StartsAfreshAfterALogoutEvenWithATokenInMemory) {
    microsoft.store_login(paths, "me");
    AccountManager manager{client_id};
    manager.add_account({.id = "me"});
    manager.authenticate_account("me", paths, client, prompts, output.job());

    logout_account("me", paths.auth);
    EXPECT_FALSE(manager.get_account("me")->is_logged_in(paths.auth));
    manager.authenticate_account("me", paths, client, prompts, output.job());
    EXPECT_EQ(sign_ins(), 1);
}

TEST_F(SignIn, OfflineGivesTheStoredPlayerWithoutAToken) {
    microsoft.store_login(paths, "me", Microsoft::Token::Stale);
    const auto account = authenticate(true);
    EXPECT_EQ(account.username, Microsoft::player_name);
    EXPECT_EQ(account.access_token, std::nullopt);

    auto expired = entry();
    expired.expires = utc_timestamp();
    update_account(expired, paths.auth);
    EXPECT_THAT(failure(true), StartsWith("Account not present in database."));
    EXPECT_THAT(web.requests(), IsEmpty());
}

TEST_F(SignIn, AnUnknownAccountIsNeitherChosenNorAuthenticated) {
    AccountManager manager;
    manager.add_account({.id = "me"});
    manager.choose_account("me");

    EXPECT_EQ(test::failure_of([&] { manager.choose_account("you"); }), "Chosen account does not exist");
    EXPECT_EQ(manager.get_chosen_account()->id, "me");
    EXPECT_EQ(
        test::failure_of([&] { manager.authenticate_account("you", paths, client, prompts, output.job()); }),
        "Account does not exist");
}

} // namespace
} // namespace zorv::auth
