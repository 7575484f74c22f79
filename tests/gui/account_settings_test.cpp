#include "auth/database.h"
#include "support/gui/test_app.h"
#include "support/plugin/stand_in_plugin.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

using test::StandInMicrosoft;

class AccountSettings : public testing::Test {
protected:
    void open_accounts() {
        ui.open();
        ui.front().openSettings("accounts");
    }

    // Types without picking a field first, so it relies on the ID field having the focus once the
    // form is open.
    void add_account(const QString& id) {
        ui.click("Add Account");
        ui.type(id);
        ui.click("newAccount > Save");
    }

    // Counts requests for a device code, with which a sign-in begins, so one that is later refused
    // or never approved would count as well.
    std::size_t sign_ins() const { return ui.web.requests_to(StandInMicrosoft::device_code_url).size(); }

    test::TestApp ui;
};

TEST_F(AccountSettings, SaveAddsAnAccountWithASoundIdAndMakesItCurrentWithoutSigningIn) {
    // Approval is held back so that the user code stays on screen until the test has seen it;
    // approve() below lets the sign-in finish.
    ui.microsoft.withhold_approval();
    open_accounts();
    ui.wait_for("No accounts yet");
    ui.screenshot("accounts-empty");
    add_account("");
    ui.wait_for_toast("ID must be set");
    ui.dismiss_toasts();
    // Two dots pass the check for an empty ID but are refused when the account is added, hence the
    // different toast.
    ui.fill("Enter account ID", "..");
    ui.click("newAccount > Save");
    ui.wait_for_toast("Failed to add account");
    ui.dismiss_toasts();

    // This ID is adapted rather than refused: capitals become small, the space becomes a hyphen
    // and the dot stays, which gives alt-name.2.
    ui.fill("Enter account ID", "Alt Name.2");
    ui.press(Qt::Key_Return);
    ui.wait_for("account:alt-name.2 > Logged out");
    ui.screenshot("accounts-saved");
    EXPECT_FALSE(ui.shows("newAccount"));
    EXPECT_TRUE(ui.shows("Add Account"));
    EXPECT_EQ(ui.launcher_data().current_account, "alt-name.2");
    EXPECT_NE(ui.read_config().find("accounts")->find("alt-name.2"), nullptr);
    EXPECT_EQ(sign_ins(), 0);

    // The player signs in when they choose to.
    ui.click("account:alt-name.2 > Log in");
    ui.wait_for(StandInMicrosoft::user_code);
    ui.microsoft.approve();
    ui.wait_for("account:alt-name.2 > Wanderer");
}

TEST_F(AccountSettings, ASavedAccountWhoseSignInFailsStaysAddedAndCurrent) {
    ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}})");
    ui.microsoft.store_login(ui.paths(), "me");
    // Another account is current at first, so that kid can only have become current by being
    // added.
    ui.edit_launcher_data([](app::LauncherData& data) { data.current_account = "me"; });
    ui.microsoft.refuse_polls({"authorization_declined"});
    open_accounts();
    ui.wait_for("account:me > Wanderer");
    add_account("kid");
    ui.wait_for("account:kid > Logged out");
    EXPECT_EQ(ui.launcher_data().current_account, "kid");
    EXPECT_EQ(sign_ins(), 0);

    ui.click("account:kid > Log in");
    ui.wait_for_toast("Failed to log in");
    EXPECT_EQ(ui.launcher_data().current_account, "kid");
    EXPECT_NE(ui.read_config().find("accounts")->find("kid"), nullptr);
    EXPECT_TRUE(ui.shows("account:kid > Logged out"));
    EXPECT_TRUE(ui.shows("account:me > Wanderer"));
}

TEST_F(AccountSettings, RowsLogOutLogInAndDeleteButOnlyAPressStartsASignIn) {
    ui.write_config(R"({"accounts": {"main": {"type": "microsoft"}, "spare": {"type": "microsoft"}}})");
    ui.microsoft.store_login(ui.paths(), "main");
    open_accounts();
    ui.wait_for("account:spare > Logged out");
    // The config already has this ID. Adding it again makes it current and keeps its stored login,
    // without which Copy UUID below would have nothing to copy.
    add_account("main");
    test::wait_until([&] { return ui.launcher_data().current_account == "main"; });
    ui.click("account:spare > More");
    // No login was stored for spare, so there is no player whose UUID could be offered.
    EXPECT_FALSE(ui.shows("Copy UUID"));
    ui.press(Qt::Key_Escape);
    ui.click("account:main > More");
    ui.screenshot("accounts");
    ui.click("Copy UUID");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), StandInMicrosoft::player_uuid);

    ui.click("account:main > Log out");
    ui.wait_for("account:main > Logged out");
    EXPECT_EQ(sign_ins(), 0);

    ui.click("account:spare > Log in");
    ui.wait_for_toast("Logged in");
    ui.wait_for("account:spare > Log out");
    ui.dismiss_toasts();
    ui.click("account:spare > More");
    ui.click("popover > Delete");
    ui.wait_until_gone("account:spare");
    // Opens the database from disk anew, to see that the login went along with the row and the
    // config entry.
    EXPECT_EQ(auth::AuthDatabase::open(ui.paths().auth).get_valid_account("spare"), nullptr);

    // Damaged unseen, or the window would show the damage, and take the row away, before it is clicked.
    ui.write_config_unseen("{");
    ui.click("account:main > More");
    ui.click("popover > Delete");
    ui.wait_for_toast("Failed to delete account");
    ui.wait_for("Failed to load accounts");
}

TEST_F(AccountSettings, OffersThePluginsKinds) {
    test::StandInPlugin{ui.paths(), "guild"}
        .constant("add_account_types", R"([{"id": "guild", "name": "Guild", "color": "#ffaa00"}])")
        .constant(
            "handle_auth",
            R"({"handled": true, "profile": {"name": "Smith", "id": "1234", "skins": [], "capes": []}})");
    open_accounts();
    ui.click("Add Account");
    ui.type("work");
    ui.click("accountKind");
    ui.wait_for("Guild");
    ui.screenshot("accounts-new");
    ui.click("Guild");
    ui.click("newAccount > Save");
    ui.wait_for("account:work > Smith");
    ui.wait_for("account:work > Log out");
    // The plugin answers handle_auth itself, so the account ends up logged in without a request to
    // the Microsoft service.
    EXPECT_EQ(sign_ins(), 0);
}

} // namespace
} // namespace zorv::gui
