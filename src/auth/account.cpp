/*
 * Judges whether an account is ready for a launch, from its own fields and from the stored
 * database, and wipes stored logins.
 */
#include "auth/account.h"

#include "auth/database.h"
#include "base/error.h"

namespace zorv::auth {

bool Account::is_authenticated() const {
    // Only presence counts: a token for Microsoft accounts, a username for others.
    return uuid && (is_microsoft() ? access_token : username);
}

bool Account::is_logged_in(const fs::path& auth_folder) const {
    if (!is_microsoft())
        return true;
    try {
        return AuthDatabase::open(auth_folder).get_valid_account(id) != nullptr;
    } catch (const Error&) {
        // A database that cannot be read counts as logged out, which leads to authentication.
        log_dropped_failure("authentication, which comes next, says what is wrong with the database",
                            Error::current());
        return false;
    }
}

void logout_account(std::string_view id, const fs::path& auth_folder) {
    edit_database(
        auth_folder,
        "Failed to write authentication database",
        [&](AuthDatabase& database) {
            // The entry itself stays; an unknown id changes nothing.
            if (auto* account = database.get_account(id))
                account->sensitive = {};
        },
        Writes::Always);
}

} // namespace zorv::auth
