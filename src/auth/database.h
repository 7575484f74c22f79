#pragma once

#include "auth/database_account.h"
#include "base/files.h"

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
};

json::Form<AuthDatabase> describe(json::Tag<AuthDatabase>);

/// The only way to change the database: read afresh, and locked against other writers for as long as this
/// lives. So it must not live through a request or a question.
class DatabaseEdit {
public:
    explicit DatabaseEdit(fs::path auth_folder);

    /// Whatever its expiry; null if there is none.
    DatabaseAccount* get_account(std::string_view id);
    /// Replaces any entry with the same id, and writes the file.
    void update_account(DatabaseAccount account);
    /// Writes the file if there was such an entry.
    void remove_account(const std::string& id);
    void write();

private:
    fs::path folder_;
    FileLock lock_;
    AuthDatabase database_;
};

} // namespace zorv::auth
