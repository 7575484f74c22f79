#include "platform/data_protection.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/system.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::platform {
namespace {

using test::ScopedVariable;

const bool on_windows = host_system().name == windows_system.name;

TEST(DataProtection, HidesASecretAndNoticesAChange) {
    const test::TemporaryFolder folder;
    const auto key_file = folder / "keys/user.key";
    auto sealed = protect_for_user("refresh token", key_file);
    EXPECT_THAT(sealed, testing::Not(testing::HasSubstr("token")));
    EXPECT_NE(protect_for_user("refresh token", key_file), sealed);
    EXPECT_EQ(unprotect_for_user(sealed, key_file), "refresh token");
    if (!on_windows) {
        EXPECT_EQ(File(key_file, OpenMode::Read).permissions(), Permissions::OwnerOnly);
    }

    sealed.back() ^= 1;
    EXPECT_THROW(unprotect_for_user(sealed, key_file), std::system_error);
    EXPECT_THROW(unprotect_for_user("short", key_file), std::system_error);
}

TEST(Folders, FollowTheEnvironment) {
    const test::TemporaryFolder home;
    const char* variable = on_windows ? "APPDATA" : "HOME";
    const ScopedVariable moved{variable, to_utf8(home.path())};
    EXPECT_EQ(standard_game_folder(), home / ".minecraft");
    EXPECT_TRUE(data_home().is_absolute());

    const ScopedVariable removed{variable, std::nullopt};
    EXPECT_THROW(home_folder(), std::system_error);
}

TEST(Folders, DownloadsAreWhereTheDesktopSays) {
    if (on_windows)
        GTEST_SKIP() << "Only the shell can move a known folder";
    const test::TemporaryFolder home;
    const ScopedVariable moved{"HOME", to_utf8(home.path())};
    const ScopedVariable configuration{"XDG_CONFIG_HOME", to_utf8(home.path())};
    EXPECT_EQ(downloads_folder(), home / "Downloads");

    File{home / "user-dirs.dirs", OpenMode::CreateNew}.write(
        "# Mine\nXDG_DOWNLOAD_DIR=\"$HOME/بارگیری ها\"\n");
    EXPECT_EQ(downloads_folder(), home / "بارگیری ها");
}

TEST(Environment, AValueThatIsNotUnicodeCountsAsNotSet) {
    if (on_windows)
        GTEST_SKIP() << "UTF-8 cannot spell such a value there";
    const ScopedVariable variable{"ZORV_BROKEN", "a\xff"};
    EXPECT_EQ(environment_variable("ZORV_BROKEN"), std::nullopt);
}

TEST(System, KnowsItsVersion) {
    EXPECT_NE(system_version().version.find_first_of("123456789"), std::string::npos);
    EXPECT_NE(system_version().edition, "");
}

} // namespace
} // namespace zorv::platform
