#pragma once

#include "auth/account.h"
#include "auth/client_id.h"
#include "auth/custom_auth.h"
#include "auth/sign_in_prompts.h"
#include "common/job.h"
#include "common/paths.h"
#include "net/http.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::auth {

/// The configured accounts, and which of them launches the game. Belongs to one operation at a time.
class AccountManager {
public:
    using Accounts = std::map<std::string, Account, std::less<>>;

    AccountManager() = default;
    explicit AccountManager(std::string microsoft_client_id) : client_id_{std::move(microsoft_client_id)} {}

    /// Replaces any account with the same id.
    void add_account(Account account);
    const Accounts& accounts() const { return accounts_; }
    /// Null if there is none.
    const Account* get_account(std::string_view id) const;

    /// Fails for an unknown id, and then keeps the earlier choice.
    void choose_account(std::string_view id);
    /// Null if none is chosen.
    const Account* get_chosen_account() const;

    void set_custom_auth_functions(std::shared_ptr<const CustomAuthFunctions> functions);

    /// Fills the account in, if it `needs_authentication`: from its stored login while that is fresh, by a
    /// refresh when it is stale, else by a new sign-in. A failure leaves the account as it was.
    void authenticate_account(std::string_view id, const Paths& paths, const net::HttpClient& client,
                              SignInPrompts& prompts, const Job& job);

    /// The same for the chosen account, if any. When `offline`, a Microsoft account gets only the name and
    /// ids of its stored login, and no token.
    void authenticate_chosen_account(const Paths& paths, const net::HttpClient& client, bool offline,
                                     SignInPrompts& prompts, const Job& job);

private:
    void authenticate(Account& account, const Paths& paths, const net::HttpClient& client, bool offline,
                      SignInPrompts& prompts, const Job& job) const;

    std::string client_id_{built_in_client_id()};
    Accounts accounts_;
    std::optional<std::string> chosen_id_;
    std::shared_ptr<const CustomAuthFunctions> custom_auth_;
};

} // namespace zorv::auth
