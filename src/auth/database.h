#pragma once

#include "auth/database_account.h"
#include "base/files.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zorv::auth {

/// The stored logins of `db.json`, by account id, as they were when it was read.
struct AuthDatabase {
    std::map<std::string, DatabaseAccount, std::less<>> accounts;

    /// Empty if there is no file yet.
    static AuthDatabase open(const fs::path& auth_folder);

    /// Null if there is no entry, or it has expired or been logged out.
    const DatabaseAccount* get_valid_account(std::string_view id) const;
    /// Whatever its expiry; null if there is none.
    DatabaseAccount* get_account(std::string_view id);
};

json::Form<AuthDatabase> describe(json::Tag<AuthDatabase>);

/// Whether an edit writes the file when its change leaves it as it was.
enum class Writes { WhenChanged, Always };

/// The only way to change the database: read afresh and changed by `change` under the lock that other writers
/// respect, then written with every login protected. So `change` must not wait on a request or a question.
/// A damaged file is an error and stays as it is. A failure to write it is told under `write_context`, the
/// caller's step.
void edit_database(const fs::path& auth_folder, std::string_view write_context,
                   const std::function<void(AuthDatabase&)>& change, Writes writes = Writes::WhenChanged);

/// Replaces any entry with the same id, and writes the file even where that entry was stored already.
void update_account(DatabaseAccount account, const fs::path& auth_folder);
void remove_account(std::string_view id, const fs::path& auth_folder);

} // namespace zorv::auth
