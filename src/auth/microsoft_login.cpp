#include "auth/microsoft_login.h"

#include "auth/database.h"
#include "auth/minecraft_services.h"
#include "base/error.h"
#include "common/timestamp.h"

#include <algorithm>

namespace zorv::auth {
namespace {

constexpr std::uint64_t day = 24 * 60 * 60;
constexpr std::uint64_t login_lifetime = 180 * day;
constexpr std::uint64_t access_token_lifetime = day;

AuthDatabase open_database(const fs::path& auth_folder) {
    return with_context("Failed to open authentication database",
                        [&] { return AuthDatabase::open(auth_folder); });
}

/// Nothing unless the login is valid and can be refreshed.
std::optional<MicrosoftLogin> get_full_account(const AuthDatabase& database, std::string_view id,
                                               const fs::path& auth_folder, SignInPrompts& prompts,
                                               const Job& job) {
    const auto* entry = database.get_valid_account(id);
    if (!entry)
        return std::nullopt;
    auto secrets = with_context("Failed to get sensitive information",
                                [&] { return entry->get_sensitive_info(auth_folder, prompts, job); });
    if (!secrets.refresh_token)
        return std::nullopt;
    return MicrosoftLogin{*entry, std::move(secrets)};
}

/// Nothing when the clock cannot be read, so that the next authentication refreshes the token.
std::optional<std::uint64_t> access_token_expiry() {
    const auto now = readable_utc_timestamp();
    return now ? std::optional{*now + access_token_lifetime} : std::nullopt;
}

bool is_xbox_user_id(const std::optional<std::string>& id) {
    return id && !id->empty() && std::ranges::all_of(*id, [](char c) { return c >= '0' && c <= '9'; });
}

bool has_fresh_token(const SensitiveAccountInfo& secrets) {
    const auto now = readable_utc_timestamp();
    return secrets.access_token && now && secrets.access_token_expires > *now;
}

/// Only once every step has succeeded, so that nothing reads as signed in that is not.
void announce_success(SignInPrompts& prompts, const Job& job) {
    prompts.sign_in_finished();
    job.output.show(TextKind::Success, msg::AuthenticationSuccessful);
}

MicrosoftTokens ask_player_to_approve(const OAuthClient& oauth, SignInPrompts& prompts, const Job& job) {
    const auto authorization = with_context("Failed to execute authorization and generate login page",
                                            [&] { return oauth.request_device_code(job.stop); });
    prompts.display_microsoft_login(authorization.verification_uri, authorization.user_code);
    return with_context("Failed to get Microsoft token",
                        [&] { return oauth.await_approval(authorization, job.stop); });
}

/// One after the other, over the connection that the game login has just opened: the certificates asked for
/// beside the profile needed a connection of their own, whose handshake takes longer than the profile's
/// request. A failed profile leaves the certificates unasked.
std::pair<MinecraftUserProfile, Keypair> get_player(const MinecraftLogin& game, const OAuthClient& oauth,
                                                    const std::stop_token& stop) {
    auto profile = with_context("Failed to get Microsoft account profile",
                                [&] { return get_profile(game, oauth.http, oauth.pause, stop); });
    auto keypair = with_context("Failed to get user certificate",
                                [&] { return get_player_keypair(game, oauth.http, oauth.pause, stop); });
    return {std::move(profile), std::move(keypair)};
}

MicrosoftLogin login_with_device_code(std::string_view id, const OAuthClient& oauth,
                                      const fs::path& auth_folder, SignInPrompts& prompts, const Job& job) {
    const auto tokens = ask_player_to_approve(oauth, prompts, job);
    const auto game = with_context("Failed to authenticate account", [&] {
        return get_minecraft_token(tokens.access_token, oauth.http, oauth.pause, job);
    });
    const auto [profile, keypair] = get_player(game, oauth, job.stop);

    // Without a readable clock the login counts from 1970, so it is already expired.
    MicrosoftLogin login{.entry = {.id = std::string{id},
                                   .username = profile.name,
                                   .uuid = profile.id,
                                   .expires = readable_utc_timestamp().value_or(0) + login_lifetime},
                         .secrets = {.refresh_token = tokens.refresh_token,
                                     .xbox_uid = game.xbox_uid,
                                     .keypair = keypair,
                                     .access_token = game.access_token,
                                     .access_token_expires = access_token_expiry()}};
    log_user_protection(auth_folder, job.output);
    with_context("Failed to create new account in database", [&] {
        with_context("Failed to set sensitive information for account in database",
                     [&] { login.entry.set_sensitive_info(login.secrets, auth_folder); });
    });
    with_context("Failed to update account in database", [&] { update_account(login.entry, auth_folder); });
    announce_success(prompts, job);
    return login;
}

/// Leaves alone what another operation has stored since `login` was read: a logout, or a newer login.
void store_refreshed(MicrosoftLogin& login, std::string_view id, const fs::path& auth_folder) {
    std::optional<SensitiveAccountInfoSerialized> stored;
    // Finding the entry and sealing the login are steps of their own; only the write updates the account.
    bool writing = false;
    try {
        edit_database(auth_folder, "Failed to write to database", [&](AuthDatabase& database) {
            auto* entry = database.get_account(id);
            if (!entry || entry->is_logged_out())
                throw Error{"Failed to get account from database"};
            if (entry->sensitive != login.entry.sensitive)
                return;
            with_context("Failed to set sensitive info for account",
                         [&] { entry->set_sensitive_info(login.secrets, auth_folder); });
            stored = entry->sensitive;
            writing = true;
        });
    } catch (const std::exception&) {
        if (!writing)
            throw;
        throw Error::current().under("Failed to update account in database");
    }
    if (stored)
        login.entry.sensitive = *std::move(stored);
}

/// What another launcher has stored for the account since `login` was read, if it can be refreshed.
std::optional<MicrosoftLogin> read_newer_login(const MicrosoftLogin& login, std::string_view id,
                                               const fs::path& auth_folder, SignInPrompts& prompts,
                                               const Job& job) {
    auto stored = get_full_account(open_database(auth_folder), id, auth_folder, prompts, job);
    if (!stored || stored->entry.sensitive == login.entry.sensitive)
        return std::nullopt;
    return stored;
}

/// Forgets a login that Microsoft has withdrawn, so that the next authentication asks for a new sign-in at
/// once instead of being refused again. A login stored meanwhile by another launcher stays.
void drop_withdrawn(const MicrosoftLogin& login, std::string_view id, const fs::path& auth_folder) {
    edit_database(auth_folder, "Failed to write to database", [&](AuthDatabase& database) {
        if (auto* entry = database.get_account(id); entry && entry->sensitive == login.entry.sensitive)
            entry->sensitive = {};
    });
}

enum class Rivals { Heeded, Passed };

/// Nothing when Microsoft has withdrawn the login.
std::optional<MicrosoftLogin> refresh_authentication(MicrosoftLogin login, std::string_view id,
                                                     const OAuthClient& oauth, const fs::path& auth_folder,
                                                     SignInPrompts& prompts, const Job& job,
                                                     Rivals rivals = Rivals::Heeded) {
    const auto refreshed = with_context("Failed to get refreshed token", [&] {
        return oauth.refresh(*login.secrets.refresh_token, job.stop);
    });
    if (const auto* withdrawn = std::get_if<WithdrawnLogin>(&refreshed)) {
        // A refresh token is good for one refresh: another launcher that used it first has stored the next.
        auto newer =
            rivals == Rivals::Heeded ? read_newer_login(login, id, auth_folder, prompts, job) : std::nullopt;
        if (newer && has_fresh_token(newer->secrets))
            return newer;
        if (newer)
            return refresh_authentication(
                *std::move(newer), id, oauth, auth_folder, prompts, job, Rivals::Passed);
        with_context("Failed to update account in database", [&] { drop_withdrawn(login, id, auth_folder); });
        job.output.show(TextKind::Warning,
                        fmt::format("{}. Sign in again to go on playing", withdrawn->reason));
        return std::nullopt;
    }
    const auto& tokens = std::get<MicrosoftTokens>(refreshed);
    if (tokens.refresh_token) {
        // The old one is spent: the new one is kept even if the game's login fails next.
        login.secrets.refresh_token = tokens.refresh_token;
        store_refreshed(login, id, auth_folder);
    }
    const auto game = with_context("Failed to authenticate with refreshed token", [&] {
        return get_minecraft_token(tokens.access_token, oauth.http, oauth.pause, job);
    });

    // Mends logins stored when the game login's id was taken for the Xbox user's: an Xbox user id is a
    // decimal number, and where the answers name none, none is better than another's id.
    if (game.xbox_uid || !is_xbox_user_id(login.secrets.xbox_uid))
        login.secrets.xbox_uid = game.xbox_uid;
    login.secrets.access_token = game.access_token;
    login.secrets.access_token_expires = access_token_expiry();
    store_refreshed(login, id, auth_folder);
    announce_success(prompts, job);
    return login;
}

} // namespace

MicrosoftLogin get_online_login(std::string_view id, const OAuthClient& any_oauth,
                                const fs::path& auth_folder, SignInPrompts& prompts, const Job& job) {
    // Every wait of the sign-in is the player's to see, those taken between its tries as much as the
    // services'.
    auto oauth = any_oauth;
    oauth.http = oauth.http.reporting_waits_unless_told(net::showing_waits(job.output));
    const auto database = open_database(auth_folder);
    auto login = with_context("Failed to get full account from database",
                              [&] { return get_full_account(database, id, auth_folder, prompts, job); });
    if (login && !has_fresh_token(login->secrets))
        login = with_context("Failed to refresh authentication", [&] {
            return refresh_authentication(*login, id, oauth, auth_folder, prompts, job);
        });
    if (login)
        return *std::move(login);

    return login_with_device_code(id, oauth, auth_folder, prompts, job);
}

MicrosoftLogin get_offline_login(std::string_view id, const fs::path& auth_folder, SignInPrompts& prompts,
                                 const Job& job) {
    const auto database = open_database(auth_folder);
    auto login = with_context("Failed to get account from database",
                              [&] { return get_full_account(database, id, auth_folder, prompts, job); });
    if (!login)
        throw Error::for_player(
            "Account not present in database. Make sure to authenticate at least once before logging in "
            "in offline mode");
    return *std::move(login);
}

} // namespace zorv::auth
