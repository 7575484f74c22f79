#include "auth/database.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/json/record_file.h"
#include "common/timestamp.h"

namespace zorv::auth {
namespace {

/// Creates the folder on the way.
fs::path database_file(const fs::path& auth_folder) {
    with_context("Failed to ensure database directory exists", [&] { create_folders(auth_folder); });
    return auth_folder / "db.json";
}

} // namespace

AuthDatabase AuthDatabase::open(const fs::path& auth_folder) {
    const auto file = database_file(auth_folder);
    return json::read_file_if_present<AuthDatabase>(
               file,
               {.open_context = "Failed to open database file",
                .parse_context = "Failed to deserialize database contents",
                .way_out = "fix it, or delete it and sign in to your accounts again"})
        .value_or(AuthDatabase{});
}

const DatabaseAccount* AuthDatabase::get_valid_account(std::string_view id) const {
    const auto found = accounts.find(id);
    if (found == accounts.end())
        return nullptr;
    const auto& account = found->second;
    // A clock that cannot be read makes every login look expired.
    const auto now = readable_utc_timestamp();
    return now && *now < account.expires && !account.is_logged_out() ? &account : nullptr;
}

json::Form<AuthDatabase> describe(json::Tag<AuthDatabase>) {
    return json::record("DatabaseContents",
                        json::defaulted("accounts", &AuthDatabase::accounts).alias("users"));
}

DatabaseEdit::DatabaseEdit(fs::path auth_folder)
    : folder_{std::move(auth_folder)},
      lock_{database_file(folder_)},
      database_{AuthDatabase::open(folder_)} {}

DatabaseAccount* DatabaseEdit::get_account(std::string_view id) {
    const auto found = database_.accounts.find(id);
    return found == database_.accounts.end() ? nullptr : &found->second;
}

void DatabaseEdit::update_account(DatabaseAccount account) {
    auto& entry = database_.accounts[account.id];
    entry = std::move(account);
    with_context("Failed to write to database", [&] { write(); });
}

void DatabaseEdit::remove_account(const std::string& id) {
    if (database_.accounts.erase(id) > 0)
        with_context("Failed to write authentication database", [&] { write(); });
}

void DatabaseEdit::write() {
    auto file = with_context("Failed to create database file", [&] {
        return StagedFile{database_file(folder_), private_data};
    });
    with_context("Failed to write database contents", [&] {
        for (auto& [id, account] : database_.accounts)
            if (const auto* raw = std::get_if<SensitiveAccountInfo>(&account.sensitive))
                account.set_sensitive_info(*raw, folder_);
        file.write(json::to_pretty_text(database_));
        file.commit();
    });
}

} // namespace zorv::auth
