/*
 * Seals short secrets with a key kept per folder, follows that key from a file into the desktop's
 * secret store, and checks how folders, environment values and the system's version are found.
 * Many cases steer the code through environment variables, which ScopedVariable sets or removes
 * for one block, so the nesting of blocks decides what a call sees. A key is named by the path of
 * its file even when the store holds it and no such file exists. Cases that need a store start a
 * private one, and are skipped where it cannot start.
 */
#include "platform/data_protection.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/system.h"
#include "support/platform/private_secret_service.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <functional>

namespace zorv::platform {
namespace {

using test::ScopedVariable;

// Decided at run time, so that the branches for either system are compiled on both.
const bool on_windows = host_system().name == windows_system.name;

TEST(DataProtection, HidesASecretAndNoticesAChange) {
    // Its key is in a file of the test's own, and not in a desktop's store that every test would share.
    const ScopedVariable no_bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    const test::TemporaryFolder folder;
    const auto key_file = folder / "keys/user.key";
    auto sealed = protect_for_user("refresh token", key_file);
    EXPECT_THAT(sealed, testing::Not(testing::HasSubstr("token")));
    // Equal secrets must not give equal sealed text, or two sealed values would show that they
    // hold the same secret.
    EXPECT_NE(protect_for_user("refresh token", key_file), sealed);
    EXPECT_EQ(unprotect_for_user(sealed, key_file), "refresh token");
    // Windows keeps the key itself, so only elsewhere is there a key file whose permissions can be
    // read.
    if (!on_windows) {
        EXPECT_EQ(File(key_file, OpenMode::Read).permissions(), Permissions::OwnerOnly);
    }

    // Flipping the lowest bit changes the last byte whatever its value was. This spoils `sealed`,
    // so the check that opens it has to come first.
    sealed.back() ^= 1;
    EXPECT_THROW(unprotect_for_user(sealed, key_file), std::system_error);
    EXPECT_THROW(unprotect_for_user("short", key_file), std::system_error);
}

TEST(DataProtection, MovesTheKeyIntoTheDesktopsSecretStoreOnce) {
    if (on_windows)
        GTEST_SKIP() << "Windows keeps the key itself";
    const test::TemporaryFolder folder;
    const auto key_file = folder / "auth/protection.key";
    const auto beside = folder / "auth/db.json";
    fs::create_directories(beside.parent_path());
    // A neighbour of the key file, which the move into the store must leave in place; the list of
    // files further down counts on it.
    File{beside, OpenMode::CreateNew}.write("the player's");
    const std::string file_name = to_utf8(key_file);
    const std::string without_store = "The key that protects the data of the current user is in the file " +
                                      file_name +
                                      ", since the session names no message bus (DBUS_SESSION_BUS_ADDRESS)";
    std::string sealed;
    {
        // Without a bus the key has to go into the file, which gives the later steps something to
        // move.
        const ScopedVariable no_bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
        sealed = protect_for_user("refresh token", key_file);
        EXPECT_EQ(user_protection_in_use(key_file), without_store);
    }
    {
        // A bus where nothing answers: the file stays, and the log says why.
        const ScopedVariable no_service{"DBUS_SESSION_BUS_ADDRESS",
                                        "unix:path=" + to_utf8(folder / "no-bus")};
        EXPECT_THAT(user_protection_in_use(key_file),
                    testing::StartsWith("The key that protects the data of the current user is in the file " +
                                        file_name + ", since The secret store cannot be "));
        EXPECT_EQ(unprotect_for_user(sealed, key_file), "refresh token");
    }
    // The rest is about moving this file, so the test stops here if it is gone.
    ASSERT_TRUE(fs::exists(key_file));

    std::string why;
    const auto service = test::PrivateSecretService::start(why);
    if (!service)
        GTEST_SKIP() << why;
    const std::string in_store =
        "The key that protects the data of the current user is in the desktop's secret store";
    // The first use that reaches the store moves the key and says so. The same question below gets
    // the answer without "moved there from", which shows that the move happens once.
    EXPECT_EQ(user_protection_in_use(key_file), in_store + ", moved there from " + file_name);
    EXPECT_FALSE(fs::exists(key_file));
    // This was sealed with the key from the file, so it opens only if that very key was moved and
    // not replaced by a new one.
    EXPECT_EQ(unprotect_for_user(sealed, key_file), "refresh token");
    EXPECT_EQ(user_protection_in_use(key_file), in_store);
    EXPECT_EQ(unprotect_for_user(protect_for_user("access token", key_file), key_file), "access token");
    EXPECT_FALSE(fs::exists(key_file));
    EXPECT_EQ(test::files_below(folder.path()),
              (std::vector<std::string>{"auth/db.json", "auth/protection.id", "auth/protection.key.lock"}));

    // A data folder that is moved keeps its logins.
    const auto moved_key_file = folder / "moved/protection.key";
    // The rename takes protection.id along with the rest of the folder, and the stored key must
    // still be found although the path of its file is now another.
    fs::rename(folder / "auth", folder / "moved");
    EXPECT_EQ(unprotect_for_user(sealed, moved_key_file), "refresh token");
    EXPECT_EQ(user_protection_in_use(moved_key_file), in_store);
    // Moved back because `key_file` is used once more at the end.
    fs::rename(folder / "moved", folder / "auth");

    // Each folder has a key of its own, which is made in the store and never in a file, and only to seal.
    const auto other_key_file = folder / "other/protection.key";
    // Asking where the key is makes none: the answer says "will be" until something is sealed.
    EXPECT_EQ(user_protection_in_use(other_key_file),
              "The key that protects the data of the current user will be in the desktop's secret store");
    EXPECT_THROW(unprotect_for_user(sealed, other_key_file), std::system_error);
    // The first sealing makes this folder's key. Each folder's sealed text is then tried with the
    // other's path, and must be refused.
    const auto other = protect_for_user("other token", other_key_file);
    EXPECT_EQ(unprotect_for_user(other, other_key_file), "other token");
    EXPECT_THROW(unprotect_for_user(other, key_file), std::system_error);
    EXPECT_FALSE(fs::exists(other_key_file));
}

// A key file made meanwhile would later be moved over the stored key, and what it sealed could not be opened.
TEST(DataProtection, MakesNoKeyFileWhileTheStoreThatHoldsTheKeyIsOutOfReach) {
    if (on_windows)
        GTEST_SKIP() << "Windows keeps the key itself";
    std::string why;
    const auto service = test::PrivateSecretService::start(why);
    if (!service)
        GTEST_SKIP() << why;
    const test::TemporaryFolder folder;
    const auto key_file = folder / "auth/protection.key";
    // Sealing first puts the key into the store, so the calls below concern a key that exists but
    // cannot be reached.
    const auto sealed = protect_for_user("refresh token", key_file);

    {
        // As from a console: the store is there for the desktop's session only.
        const ScopedVariable no_bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
        // Sealing has to fail as well as opening, since it is the one that could make a new key.
        for (const auto& use :
             std::initializer_list<std::function<void()>>{[&] { protect_for_user("access token", key_file); },
                                                          [&] { unprotect_for_user(sealed, key_file); }}) {
            try {
                use();
                ADD_FAILURE() << "used a key without the store";
            } catch (const std::system_error& error) {
                // Only the beginning is compared, because std::system_error may add the text of
                // its error code to the message.
                EXPECT_THAT(
                    error.what(),
                    testing::StartsWith("The key that protects the data of the current user is in the "
                                        "desktop's secret store, which cannot be used now (the session "
                                        "names no message bus (DBUS_SESSION_BUS_ADDRESS)); try again "
                                        "in the desktop's session"));
            }
        }
        EXPECT_FALSE(fs::exists(key_file));
    }
    // With the bus back, the old text opens, so the refused calls left the stored key as it was.
    EXPECT_EQ(unprotect_for_user(sealed, key_file), "refresh token");
}

TEST(Folders, FollowTheEnvironment) {
    const test::TemporaryFolder home;
    const char* variable = on_windows ? "APPDATA" : "HOME";
    const ScopedVariable moved{variable, to_utf8(home.path())};
    EXPECT_EQ(standard_game_folder(), home / ".minecraft");
    EXPECT_TRUE(data_home().is_absolute());

    // Set on top of `moved` and destroyed before it, so the variable is put back in two steps, in
    // reverse order.
    const ScopedVariable removed{variable, std::nullopt};
    EXPECT_THROW(home_folder(), std::system_error);
}

TEST(Folders, DownloadsAreWhereTheDesktopSays) {
    if (on_windows)
        GTEST_SKIP() << "Only the shell can move a known folder";
    const test::TemporaryFolder home;
    const ScopedVariable moved{"HOME", to_utf8(home.path())};
    const ScopedVariable configuration{"XDG_CONFIG_HOME", to_utf8(home.path())};
    // With no user-dirs.dirs yet, the answer falls back to Downloads below the home folder.
    EXPECT_EQ(downloads_folder(), home / "Downloads");

    // XDG_CONFIG_HOME is the home folder itself here, so the file lies directly in it. The comment
    // line has to be passed over, $HOME filled in, and a name with a space and letters beyond
    // ASCII kept whole.
    File{home / "user-dirs.dirs", OpenMode::CreateNew}.write(
        "# Mine\nXDG_DOWNLOAD_DIR=\"$HOME/بارگیری ها\"\n");
    // Asked again in the same process, so an answer remembered from the call above would fail
    // here.
    EXPECT_EQ(downloads_folder(), home / "بارگیری ها");
}

TEST(Environment, AValueThatIsNotUnicodeCountsAsNotSet) {
    if (on_windows)
        GTEST_SKIP() << "UTF-8 cannot spell such a value there";
    // The byte 0xFF occurs nowhere in UTF-8, so the value as a whole is no text.
    const ScopedVariable variable{"ZORV_BROKEN", "a\xff"};
    EXPECT_EQ(environment_variable("ZORV_BROKEN"), std::nullopt);
}

TEST(System, KnowsItsVersion) {
    // Asks for a digit other than zero, so neither an empty version nor "0.0" passes.
    EXPECT_NE(system_version().version.find_first_of("123456789"), std::string::npos);
    // A system whose registry names no major version is still some version.
    EXPECT_FALSE(system_version().version.starts_with("0")) << system_version().version;
    EXPECT_NE(system_version().edition, "");
}

} // namespace
} // namespace zorv::platform
