#include "auth/database.h"

#include "auth/account.h"
#include "auth/chacha8.h"
#include "auth/passkey.h"
#include "base/digest.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/private_secret_service.h"
#include "support/platform/scoped_variable.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

namespace zorv::auth {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class Database : public testing::Test {
protected:
    std::string read_failure(const DatabaseAccount& entry) {
        return test::failure_of([&] { entry.get_sensitive_info(folder, prompts, output.job()); });
    }

    DatabaseAccount with_passkey(std::string_view passkey) {
        DatabaseAccount entry{.id = "me", .passkey = PasskeyInfo{PasskeyKey::derive(passkey).stored_form()}};
        entry.set_sensitive_info(info, folder);
        return entry;
    }

    test::ThrowawayProfile profile;
    const fs::path folder = profile.paths().auth;
    const fs::path file = folder / "db.json";
    test::RecordingOutput output;
    ReportedSignIn prompts{output.job()};
    const SensitiveAccountInfo info{.refresh_token = "s3cret", .keypair = Keypair{"é", "b"}};
};

TEST_F(Database, AnOldFileInTheClearIsProtectedByTheNextWrite) {
    write_file(file, R"({"users": {"me": {"id": "me", "username": "N", "uuid": "U", "expires": 1, "sensitive":
                     {"refresh_token": "s3cret", "keypair": {"privateKey": "é", "publicKey": "b"}}}}})");
    const auto stored = [&] { return AuthDatabase::open(folder).accounts.at("me"); };
    EXPECT_EQ(stored().get_sensitive_info(folder, prompts, output.job()), info);

    logout_account("somebody-else", folder);

    EXPECT_THAT(read_file(file), Not(HasSubstr("s3cret")));
    EXPECT_EQ(stored().get_sensitive_info(folder, prompts, output.job()), info);
    if (&platform::host_system() != &platform::windows_system) {
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(Database, ADamagedFileIsNeverReplaced) {
    write_file(file, "{");
    EXPECT_THAT(
        test::failure_of([&] { logout_account("me", folder); }),
        StartsWith("Failed to open authentication database: Failed to deserialize database contents"));
    EXPECT_FALSE(Account{.id = "me"}.is_logged_in(folder));
    EXPECT_EQ(read_file(file), "{");
}

// A logout and the storing of a login write the file even where they leave it as it was.
TEST_F(Database, ALogoutOrAStoredLoginRewritesAFileThatItLeavesAsItWas) {
    const DatabaseAccount entry{.id = "me", .username = "N", .uuid = "U", .expires = 1};
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"logging out an account without an entry", [&] { logout_account("other", folder); }},
        {"logging out an account that is logged out", [&] { logout_account("me", folder); }},
        {"storing the login that is stored", [&] { update_account(entry, folder); }},
    };
    for (const auto& [change, make] : changes) {
        write_file(file, R"({"accounts": {"me": {"id": "me", "username": "N", "uuid": "U", "expires": 1,
                          "sensitive": null}}})");
        make();
        EXPECT_EQ(read_file(file),
                  "{\n  \"accounts\": {\n    \"me\": {\n      \"id\": \"me\",\n      \"username\": \"N\",\n"
                  "      \"uuid\": \"U\",\n      \"expires\": 1,\n      \"sensitive\": null,\n"
                  "      \"passkey\": null\n    }\n  }\n}")
            << change;
    }
}

TEST_F(Database, ASensitivePartThatCannotBeOpenedSaysWhy) {
    const std::pair<SensitiveAccountInfoSerialized, std::string> cases[] = {
        {EncryptedInfo{}, "Sensitive info is encrypted, not raw"},
        {ProtectedInfo{"xyz"}, "Failed to deserialize hex of sensitive account info"},
        {ProtectedInfo(80, 'a'), "Failed to decrypt sensitive account info"},
    };
    for (const auto& [sensitive, cause] : cases)
        EXPECT_THAT(read_failure({.sensitive = sensitive}),
                    StartsWith("Failed to get sensitive account info without key: " + cause));
}

// As a data folder copied from another user or machine has them, or one whose key went.
TEST_F(Database, LoginsThatCannotBeOpenedHereSayWhatToDoAndAreKept) {
    if (&platform::host_system() == &platform::windows_system)
        GTEST_SKIP() << "Windows keeps the key itself";
    const test::ScopedVariable no_bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    DatabaseAccount entry{.id = "me", .username = "N", .uuid = "U", .expires = 1};
    entry.set_sensitive_info(info, folder);
    update_account(entry, folder);
    const auto stored = read_file(file);
    const auto key_file = folder / "protection.key";

    for (const bool is_another_users : {true, false}) {
        if (is_another_users)
            write_file(key_file, std::string(32, 'k'));
        else
            remove_path(key_file);
        EXPECT_EQ(
            read_failure(AuthDatabase::open(folder).accounts.at("me")),
            "Failed to get sensitive account info without key: Failed to decrypt sensitive account info: "
            "The logins cannot be opened here: they were protected for another user or on another machine, "
            "or their key is gone. Signing in again makes new ones");
        EXPECT_EQ(read_file(file), stored);
    }
}

// As in a data folder copied to another user, whose secret store holds nothing under the folder's id.
TEST_F(Database, LoginsWhoseKeyTheSecretStoreLacksSayWhatToDoAndAreKept) {
    if (&platform::host_system() == &platform::windows_system)
        GTEST_SKIP() << "Windows keeps the key itself";
    std::string why;
    const auto service = test::PrivateSecretService::start(why);
    if (!service)
        GTEST_SKIP() << why;
    DatabaseAccount entry{.id = "me", .username = "N", .uuid = "U", .expires = 1};
    entry.set_sensitive_info(info, folder);
    update_account(entry, folder);
    const auto stored = read_file(file);
    const auto id_file = folder / "protection.id";
    ASSERT_TRUE(path_exists(id_file));

    for (const auto& id : {std::string(64, 'a'), std::string{"cut short"}}) {
        write_file(id_file, id);
        EXPECT_EQ(
            read_failure(AuthDatabase::open(folder).accounts.at("me")),
            "Failed to get sensitive account info without key: Failed to decrypt sensitive account info: "
            "The logins cannot be opened here: they were protected for another user or on another machine, "
            "or their key is gone. Signing in again makes new ones")
            << id;
        EXPECT_EQ(read_file(file), stored);
        EXPECT_EQ(read_file(id_file), id);
        EXPECT_FALSE(path_exists(folder / "protection.key"));
    }
}

TEST_F(Database, ALoginStaysWhenItsKeyMovesIntoTheDesktopsSecretStore) {
    if (&platform::host_system() == &platform::windows_system)
        GTEST_SKIP() << "Windows keeps the key itself";
    DatabaseAccount entry{.id = "me", .username = "N", .uuid = "U", .expires = 1};
    {
        const test::ScopedVariable no_bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
        entry.set_sensitive_info(info, folder);
        update_account(entry, folder);
    }
    const auto key_file = folder / "protection.key";
    ASSERT_TRUE(path_exists(key_file));

    std::string why;
    const auto service = test::PrivateSecretService::start(why);
    if (!service)
        GTEST_SKIP() << why;
    const auto stored = [&] { return AuthDatabase::open(folder).accounts.at("me"); };
    EXPECT_EQ(stored().get_sensitive_info(folder, prompts, output.job()), info);
    EXPECT_EQ(stored().get_sensitive_info(folder, prompts, output.job()), info);

    const std::string in_store =
        "Logins: The key that protects the data of the current user is in the desktop's secret store";
    EXPECT_THAT(output.lines(), ElementsAre(in_store + ", moved there from " + to_utf8(key_file), in_store));
    EXPECT_FALSE(path_exists(key_file));
    EXPECT_THAT(read_file(file), HasSubstr(R"("username": "N")"));
}

TEST_F(Database, APasskeyOpensItsEntryAtTheSecondAttempt) {
    update_account(with_passkey("right"), folder);
    const auto entry = AuthDatabase::open(folder).accounts.at("me");
    output.answer_password("wrong");
    output.answer_password("right");

    EXPECT_EQ(entry.get_sensitive_info(folder, prompts, output.job()), info);
    EXPECT_THAT(output.lines(), ElementsAre("Error: Passkey did not match", "Passkey accepted"));
    EXPECT_EQ(output.questions().at(0), "Please enter the passkey for the account 'me'");
    EXPECT_THAT(std::get<EncryptedInfo>(entry.sensitive),
                ElementsAre(testing::SizeIs(256), testing::SizeIs(256), testing::SizeIs(256)));

    output.clear();
    EXPECT_EQ(read_failure(entry), "Failed to get key: Passkey authentication failed; max attempts exceeded");
    EXPECT_EQ(output.questions().size(), 3);
}

// Stored entries open only for as long as these hold.
TEST(Passkey, AlwaysGivesTheSameKey) {
    const auto block = ChaCha8{{}}.next_block();
    EXPECT_THAT(to_hex(std::string{block.begin(), block.end()}),
                StartsWith("3e00ef2f895f40d67f5bb8e81f09a5a12c840ec3ce9a7f3b181be188ef711a1e"));

    const std::string padding(31, '-');
    const auto folded = PasskeyKey::derive("a" + padding + "b").stored_form();
    EXPECT_EQ(folded, PasskeyKey::derive("b" + padding).stored_form());
    EXPECT_THAT(folded, StartsWith("6ff8bb0ebf607b8666764cfe5a374f919ec1c7e8ab98d27b"));
}

} // namespace
} // namespace zorv::auth
