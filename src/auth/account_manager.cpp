/*
 * Holds the accounts by id and fills in those that lack a usable login. Both public ways to
 * authenticate find the account and end in `authenticate`, which returns early if nothing is
 * needed and else takes the plugin, offline or online path. Each path writes to the account only
 * after its login call has returned, so an exception leaves the fields untouched.
 */
#include "auth/account_manager.h"

#include "auth/microsoft_login.h"
#include "base/error.h"

namespace zorv::auth {
namespace {

// Leaves `access_token` alone, since the offline path must not supply one; the online path sets it
// afterwards.
void take_identity(Account& account, const MicrosoftLogin& login) {
    account.username = login.entry.username;
    account.uuid = login.entry.uuid;
    account.xbox_uid = login.secrets.xbox_uid;
    account.keypair = login.secrets.keypair;
}

// Having no functions set is not an error: the account stays as it is and a debug message says so.
void authenticate_custom(Account& account, const CustomAuthFunctions* functions, const Job& job) {
    if (!functions) {
        job.output.display_debug(
            MessageContents::simple("Authentication for custom account type not handled"));
        return;
    }
    job.output.display_debug(
        MessageContents::simple("Handling custom account type with authentication function"));
    const auto profile = with_context("Custom auth function failed",
                                      [&] { return functions->handle_auth(account, job.stop); });
    // Without a profile the account is likewise left unchanged, and no failure is raised.
    if (profile) {
        account.username = profile->name;
        account.uuid = profile->id;
    }
}

} // namespace

void AccountManager::add_account(Account account) {
    // The key is looked up before the move, which may empty the id.
    auto& entry = accounts_[account.id];
    entry = std::move(account);
}

const Account* AccountManager::get_account(std::string_view id) const {
    const auto found = accounts_.find(id);
    return found == accounts_.end() ? nullptr : &found->second;
}

void AccountManager::choose_account(std::string_view id) {
    if (!accounts_.contains(id))
        throw Error{"Chosen account does not exist"};
    // Stores the id, not a pointer, so an account replaced later under that id is the one found.
    chosen_id_ = id;
}

const Account* AccountManager::get_chosen_account() const {
    return chosen_id_ ? get_account(*chosen_id_) : nullptr;
}

void AccountManager::set_custom_auth_functions(std::shared_ptr<const CustomAuthFunctions> functions) {
    custom_auth_ = std::move(functions);
}

void AccountManager::authenticate_account(std::string_view id, const Paths& paths,
                                          const net::HttpClient& client, SignInPrompts& prompts,
                                          const Job& job) {
    const auto found = accounts_.find(id);
    if (found == accounts_.end())
        throw Error{"Account does not exist"};
    authenticate(found->second, paths, client, false, prompts, job);
}

void AccountManager::authenticate_chosen_account(const Paths& paths, const net::HttpClient& client,
                                                 bool offline, SignInPrompts& prompts, const Job& job) {
    // The lookup by `at` finds its account, since only known ids can be chosen and accounts are
    // replaced but not removed. With no choice made, nothing happens.
    if (chosen_id_)
        authenticate(accounts_.at(*chosen_id_), paths, client, offline, prompts, job);
}

void AccountManager::authenticate(Account& account, const Paths& paths, const net::HttpClient& client,
                                  bool offline, SignInPrompts& prompts, const Job& job) const {
    // Spares accounts that are complete and still logged in any prompt or request.
    if (!account.needs_authentication(paths.auth))
        return;

    if (!account.is_microsoft()) {
        authenticate_custom(account, custom_auth_.get(), job);
    } else if (offline) {
        take_identity(account, get_offline_login(account.id, paths.auth, prompts, job));
    } else {
        const auto login = with_context("Failed to update account authentication", [&] {
            return get_online_login(
                account.id, {.client_id = client_id_, .http = client}, paths.auth, prompts, job);
        });
        take_identity(account, login);
        account.access_token = login.secrets.access_token;
    }
}

} // namespace zorv::auth
