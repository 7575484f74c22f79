/*
 * Keeps the stored logins in one JSON file, read as a snapshot and changed only through a locked
 * read, change and write. Lookups work on the snapshot in memory, so they do not see later edits.
 * Both update_account and remove_account are small changes handed to edit_database, which also
 * seals any login still held in the clear before the file is written.
 */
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

constexpr std::string_view way_out = "fix it, or delete it and sign in to your accounts again";

// Shared by open and edit_database, so that a damaged file is reported with the same advice on
// both paths.
constexpr json::Reading reading{.open_context = "Failed to open database file",
                                .parse_context = "Failed to deserialize database contents",
                                .way_out = way_out};

} // namespace

AuthDatabase AuthDatabase::open(const fs::path& auth_folder) {
    const auto file = database_file(auth_folder);
    return json::read_file_if_present<AuthDatabase>(file, reading).value_or(AuthDatabase{});
}

// The pointer leads into the map, so it holds only while the entry and this database live.
DatabaseAccount* AuthDatabase::get_account(std::string_view id) {
    const auto found = accounts.find(id);
    return found == accounts.end() ? nullptr : &found->second;
}

const DatabaseAccount* AuthDatabase::get_valid_account(std::string_view id) const {
    const auto found = accounts.find(id);
    if (found == accounts.end())
        return nullptr;
    const auto& account = found->second;
    // A clock that cannot be read makes every login look expired.
    const auto now = readable_utc_timestamp();
    // The expiry second itself is already too late: with expires = 1000, a login is valid at 999
    // and refused at 1000.
    return now && *now < account.expires && !account.is_logged_out() ? &account : nullptr;
}

json::Form<AuthDatabase> describe(json::Tag<AuthDatabase>) {
    return json::record("DatabaseContents",
                        json::defaulted("accounts", &AuthDatabase::accounts).alias("users"));
}

void edit_database(const fs::path& auth_folder, std::string_view write_context,
                   const std::function<void(AuthDatabase&)>& change, Writes writes) {
    json::update_file<AuthDatabase>(
        database_file(auth_folder),
        {.layout = json::Layout::Pretty,
         .options = private_data,
         .reading = reading,
         .read_context = "Failed to open authentication database",
         .write_context = write_context,
         .writing = {.create_context = "Failed to create database file",
                     .contents_context = "Failed to write database contents"},
         .always_write = writes == Writes::Always},
        json::IfDamaged::refuse(),
        [&](AuthDatabase& database) {
            // Runs before the sealing below, so that a raw login put in by the change is sealed as
            // well.
            change(database);
            // Only old files hold a login in the clear, and the next write protects it.
            with_context(write_context, [&] {
                with_context("Failed to write database contents", [&] {
                    for (auto& [id, account] : database.accounts)
                        if (const auto* raw = std::get_if<SensitiveAccountInfo>(&account.sensitive))
                            account.set_sensitive_info(*raw, auth_folder);
                });
            });
        });
}

void update_account(DatabaseAccount account, const fs::path& auth_folder) {
    edit_database(
        auth_folder,
        "Failed to write to database",
        [&](AuthDatabase& database) {
            // The map copies the id as its key before the move below empties the account. The
            // change can therefore run only once.
            auto& entry = database.accounts[account.id];
            entry = std::move(account);
        },
        Writes::Always);
}

void remove_account(std::string_view id, const fs::path& auth_folder) {
    // An unknown id changes nothing, so by itself it causes no write.
    edit_database(auth_folder, "Failed to write authentication database", [&](AuthDatabase& database) {
        if (const auto found = database.accounts.find(id); found != database.accounts.end())
            database.accounts.erase(found);
    });
}

} // namespace zorv::auth
