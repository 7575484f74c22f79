#include "app/ops/accounts.h"
#include "app/ops/settings.h"
#include "auth/database.h"
#include "base/files.h"
#include "support/app/attended_app.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Accounts, AreAddedListedSignedInAndDeleted) {
    test::AttendedApp app;
    app.write_config("{}");
    for (const auto* refused : {"my name", ".."})
        EXPECT_THAT(app.failure(CreateAccount{refused}), testing::HasSubstr("may not be '.' or '..'"));
    app.perform(CreateAccount{"me"});
    EXPECT_THAT(app.perform(FetchAccounts{}), ElementsAre(AccountInfo{"me", "microsoft"}));
    EXPECT_THAT(app.web.requests(), IsEmpty());

    app.perform(LoginAccount{"me"});
    EXPECT_EQ(app.events.await<event::MicrosoftLogin>().code, app.microsoft.user_code);
    EXPECT_EQ(app.events.all<event::AuthenticationSuccessful>().size(), 1U);
    EXPECT_EQ(app.perform(FetchAccounts{}).at(0).username, app.microsoft.player_name);
    EXPECT_EQ(app.perform(FetchLauncherData{}).current_account, "me");

    app.perform(DeleteAccount{"me"});
    EXPECT_THAT(auth::AuthDatabase::open(app.paths().auth).accounts, IsEmpty());
    EXPECT_EQ(app.perform(FetchLauncherData{}).current_account, std::nullopt);
}

TEST(Accounts, OneWhoseLoginCannotBeErasedIsKeptWithItsLogin) {
    test::AttendedApp app;
    app.write_config("{}");
    app.perform(CreateAccount{"me"});
    app.perform(LoginAccount{"me"});
    // As when another writer holds the database: its lock cannot be taken, so nothing can be written.
    const auto lock = app.paths().auth / ".zorv-db.json.lock";
    create_folders(lock / "in the way");

    EXPECT_THAT(app.failure(DeleteAccount{"me"}),
                testing::AllOf(testing::HasSubstr("the account is kept"), testing::HasSubstr("db.json")));
    EXPECT_THAT(app.perform(FetchAccounts{}), ElementsAre(testing::Field(&AccountInfo::id, "me")));
    EXPECT_TRUE(auth::AuthDatabase::open(app.paths().auth).accounts.contains("me"));

    remove_path(lock);
    app.perform(DeleteAccount{"me"});
    EXPECT_THAT(app.perform(FetchAccounts{}), IsEmpty());
    EXPECT_THAT(auth::AuthDatabase::open(app.paths().auth).accounts, IsEmpty());
}

TEST(Accounts, ARefusedFirstSignInAddsNothing) {
    test::AttendedApp app;
    app.write_config("{}");
    app.microsoft.refuse_polls({"access_denied"});
    EXPECT_ANY_THROW(app.perform(OnboardAccount{}));
    EXPECT_THAT(app.perform(FetchAccounts{}), IsEmpty());
}

// Not being signed in is an account's state, not a fault: a sign-in that fails takes nothing away.
TEST(Accounts, OneAddedIsCurrentAtOnceAndStaysSoThroughAFailedSignIn) {
    test::AttendedApp app;
    app.write_config("{}");
    app.perform(CreateAccount{"me"});
    app.perform(LoginAccount{"me"});
    app.perform(CreateAccount{"kid"});
    EXPECT_EQ(app.perform(FetchLauncherData{}).current_account, "kid");

    app.microsoft.refuse_polls({"authorization_declined"});
    EXPECT_THAT(app.failure(LoginAccount{"kid"}), testing::HasSubstr("declined in the browser"));
    EXPECT_THAT(app.failure(LoginAccount{"nobody"}), testing::HasSubstr("Account does not exist"));
    EXPECT_THAT(
        app.perform(FetchAccounts{}),
        ElementsAre(AccountInfo{"kid", "microsoft"},
                    AccountInfo{"me", "microsoft", app.microsoft.player_name, app.microsoft.player_uuid}));
    EXPECT_EQ(app.perform(FetchLauncherData{}).current_account, "kid");
}

} // namespace
} // namespace zorv::app
