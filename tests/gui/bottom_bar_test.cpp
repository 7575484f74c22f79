#include "app/ops/launch.h"
#include "support/gui/test_app.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

using test::TestApp;

TEST(RunningGamesBar, ShowsAGameWhileItRunsAndLeadsToItsInstance) {
    TestApp ui;
    ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
        "instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.microsoft.store_login(ui.paths(), "me");
    ui.open();

    ui.backend().run(app::LaunchInstance{"sky"});
    ui.click("runningGames > sky");
    EXPECT_EQ(ui.front().route(), Route{route::Instance{"sky"}});

    ui.perform(app::KillInstance{"sky"});
    ui.wait_until_gone("runningGames > sky");
}

} // namespace
} // namespace zorv::gui
