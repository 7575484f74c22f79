#include "app/ops/accounts.h"

#include "app/context.h"
#include "auth/database.h"
#include "common/identifier.h"
#include "net/http.h"

namespace zorv::app {
namespace {

constexpr std::string_view onboarding_account = "my-account";

void make_current(std::string id, Context& context) {
    context.back.change_launcher_data([&](LauncherData& data) { data.current_account = id; }, context.output);
}

void require_valid_id(std::string_view id) {
    if (!is_valid_identifier(id))
        fail("An account name may hold only English letters, digits, '-', '.' and '_', and may not be '.' or "
             "'..'");
}

void require_account(const auth::AccountManager& accounts, std::string_view id) {
    if (accounts.get_account(id) == nullptr)
        fail("Account does not exist");
}

void authenticate(auth::AccountManager& accounts, std::string_view id, const Context& context,
                  auth::SignInPrompts& prompts, const Job& job) {
    accounts.authenticate_account(id,
                                  context.paths,
                                  context.client.reporting_waits_unless_told(net::showing_waits(job.output)),
                                  prompts,
                                  job);
}

} // namespace

std::vector<AccountInfo> FetchAccounts::run(Context& context) const {
    auto accounts = context.load_config().accounts;
    auth::AuthDatabase logins;
    // Without the logins the accounts are still listed, under the names the configuration keeps.
    warn_on_failure(context.output, "Failed to open account database", [&] {
        logins = auth::AuthDatabase::open(context.paths.auth);
    });

    NoOpOutput silence;
    const Job silently{silence, silence, context.job.stop};
    auth::ReportedSignIn unprompted{silently};
    std::vector<AccountInfo> listed;
    const auto* chosen = accounts.get_chosen_account();
    const auto default_id = chosen ? std::optional{chosen->id} : std::nullopt;
    for (const auto& [id, account] : accounts.accounts()) {
        const bool is_default = id == default_id;
        const auto* login = logins.get_valid_account(id);
        if (account.is_microsoft() && login) {
            listed.push_back({id, account.kind, login->username, login->uuid, is_default});
            continue;
        }
        // Only its plugin knows who such an account is.
        if (!account.is_microsoft())
            ignore_failure("an account that its plugin cannot sign in is listed as configured",
                           [&, &id = id] { authenticate(accounts, id, context, unprompted, silently); });
        listed.push_back({id, account.kind, account.username, account.uuid, is_default});
    }
    return listed;
}

void CreateAccount::run(Context& context) const {
    require_valid_id(id);
    context.write_config({launcher::AddAccount{id, {kind}}});
    make_current(id, context);
}

void LoginAccount::run(Context& context) const {
    auto accounts = context.load_config().accounts;
    require_account(accounts, id);
    // There may be no login to forget yet.
    ignore_failure("there may be no login to forget yet",
                   [&] { auth::logout_account(id, context.paths.auth); });
    authenticate(accounts, id, context, context.output, context.job);
    make_current(id, context);
}

void LogoutAccount::run(Context& context) const {
    require_account(context.load_config().accounts, id);
    auth::logout_account(id, context.paths.auth);
}

void DeleteAccount::run(Context& context) const {
    // The login goes first: an account whose login is gone only asks to sign in again, while a login whose
    // account is gone would stay behind for good.
    with_context("Failed to forget the account's login, so the account is kept",
                 [&] { auth::remove_account(id, context.paths.auth); });
    context.back.passkeys.forget(id);
    context.write_config({launcher::RemoveAccount{id}});
    const auto forget = [&](LauncherData& data) {
        if (data.current_account == id)
            data.current_account.reset();
    };
    // A current account that is gone is passed over wherever it is read.
    ignore_failure("a current account that is gone is passed over wherever it is read",
                   [&] { context.back.change_launcher_data(forget, context.output); });
}

void OnboardAccount::run(Context& context) const {
    const std::string id{onboarding_account};
    auto accounts = context.load_config().accounts;
    accounts.add_account({.id = id});
    authenticate(accounts, id, context, context.output, context.job);
    // The account is signed in and kept; only the choice of it may be lost.
    ignore_failure("the account is signed in and kept, and only the choice of it is lost",
                   [&] { make_current(id, context); });
    context.write_config({launcher::AddAccount{id}});
}

} // namespace zorv::app
