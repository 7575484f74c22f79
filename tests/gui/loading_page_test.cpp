#include "base/digest.h"
#include "base/files.h"
#include "gui/loading/loading_model.h"
#include "gui/qt_text.h"
#include "net/download.h"
#include "support/gui/test_app.h"
#include "support/platform/on_windows.h"
#include "support/updater/stand_in_launcher.h"

#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using test::StandInLauncher;

struct LoadingPage : testing::Test {
    static constexpr auto download_url = "https://updates.example.org/launcher";

    // The digest is that of the program served below, so an unspoiled download passes the check.
    // The doubled braces are how `fmt` writes a single one.
    void offer(std::string_view version) {
        const auto digest = hex_digest(DigestKind::Sha256, StandInLauncher::new_program);
        ui.web.serve(ui.update_manifest_url,
                     fmt::format(R"({{"version": "{}", "download_url": "{}", "sha256": "{}"}})",
                                 version,
                                 download_url,
                                 digest));
        ui.web.serve(download_url, std::string{StandInLauncher::new_program});
    }

    void open() {
        ui.start({.loading_page = true});
        // Subscribed before the window opens, so that a wait announced by the very first check is
        // caught as well.
        ui.backend().on<app::event::Message>(&ui.front(), [this](const app::event::Message& message) {
            shown.push_back(message.contents.default_format());
        });
        ui.back().locate_installation = [this] { return launcher.installation(); };
        auto& window = ui.shell().open_window();
        // Takes the first timer beneath the page's model; a second one there could be taken for
        // the pause by mistake.
        pause = window.findChild<LoadingModel*>()->findChild<QTimer*>();
        // Every pause lasts until the test ends it.
        pause->blockSignals(true);
        ui.attach(window);
    }

    // The length tells which pause the page has reached: 1400 after the check, 1600 after its
    // result, 700 before the installation. Blocked signals would swallow the timeout, so they are
    // let through for just that call. The timeout may take the page and its timer away, which the
    // pointer then shows by being null.
    void end_pause_of(int milliseconds) {
        test::wait_until([&] { return pause->interval() == milliseconds; });
        pause->blockSignals(false);
        QMetaObject::invokeMethod(pause, "timeout");
        if (pause)
            pause->blockSignals(true);
    }

    // Declared before `ui` and so destroyed after it, as the app holds a function that uses it.
    StandInLauncher launcher;
    test::TestApp ui;
    QPointer<QTimer> pause;
    /// What the launcher's output has shown since the last `open`.
    std::vector<std::string> shown;
};

TEST_F(LoadingPage, SaysHowTheCheckWentAndGoesOn) {
    for (const auto* result : {"Could not check for updates", "No updates available"}) {
        open();
        // Its own dots give way to the moving ones.
        EXPECT_EQ(ui.property("Checking for updates...", "text").toString(), "Checking for updates");
        ui.screenshot("loading-checking");
        end_pause_of(1400);
        ui.wait_for(result);
        ui.screenshot(QString{"loading "} + result);
        // The result has a pause of its own, during which the page must stay.
        EXPECT_TRUE(ui.front().is_loading());
        end_pause_of(1600);
        ui.wait_for("sidebar");
        // Serves the second round. In the first nothing is served, so the check fails; then 0.0.1
        // is found, which is not newer than the running launcher.
        offer("0.0.1");
    }
}

TEST_F(LoadingPage, CanBeSkippedWhileTheServerIsSilent) {
    ui.web.serve_answer(ui.update_manifest_url, {.fault = test::Fault::Silence});
    open();
    ui.wait_for("Skip & Continue");
    // Enter alone has to skip, without a click on the button first.
    ui.press(Qt::Key_Return);
    ui.wait_for("sidebar");
}

TEST_F(LoadingPage, DownloadsNothingUnlessThePlayerAgreesAndIsLaidOutAsInEnglishInPersian) {
    offer("2.0-rc.1");
    ui.write_config(R"({"preferences": {"language": "persian"}})");
    open();
    end_pause_of(1400);
    ui.wait_for("2.0-rc.1");
    ui.screenshot("loading-offer-persian");
    // Not mirrored, as no other page is: what comes first in English comes first from the left, and the
    // arrow points from the current version to the new one.
    const auto left_edge = [&](const QString& name) { return ui.find(name).mapToScene({0, 0}).x(); };
    for (const auto& [first, then] : {std::pair{"نسخهٔ فعلی", "نسخهٔ جدید"}, {"بعداً", "همین حالا آپدیت کن"}})
        EXPECT_LT(left_edge(first), left_edge(then)) << first;
    EXPECT_EQ(ui.property("versionArrow", "name"), "arrow_right");
    for (const auto* text : {"نسخهٔ فعلی", "2.0-rc.1"})
        EXPECT_EQ(ui.property(text, "effectiveHorizontalAlignment").toInt(), Qt::AlignLeft) << text;
    ui.click("بعداً");
    ui.wait_for("sidebar");
    // The offer was declined, so the program must never have been asked for.
    EXPECT_TRUE(ui.web.requests_to(download_url).empty());
}

TEST_F(LoadingPage, ShowsTheDownloadAndCanBeClosedDuringIt) {
    offer("2.0");
    // The answer stalls halfway, at 500 of its 1000 bytes, so the page stays at 50%.
    ui.web.serve_answer(download_url, {.body = std::string(1000, 'x'), .fault = test::Fault::Stall});
    open();
    end_pause_of(1400);
    ui.click("Update now");
    ui.wait_for("50%");
    ui.screenshot("loading-downloading");
    ui.close();
    // Closing halfway must leave no part of the download beside the two files that were there.
    EXPECT_THAT(launcher.files(), testing::ElementsAre("launcher", "zorv-config.json"));
}

TEST_F(LoadingPage, RefusesAWrongDigestAndInstallsOnRetry) {
    offer("2.0");
    // Only the first download is spoiled: the retry gets the right bytes without another `offer`.
    ui.web.spoil(download_url, test::Fault::Corrupt);
    open();
    end_pause_of(1400);
    ui.screenshot("loading-offer");
    // Enter skipped the check, but it must not turn down an update by accident once one is
    // offered.
    ui.press(Qt::Key_Return);
    ASSERT_TRUE(ui.front().is_loading()) << "skipping is no longer on offer";
    ui.click("Update now");
    ui.wait_for("Update checksum mismatch; the downloaded file was not installed");
    ui.screenshot("loading-failed");
    EXPECT_THAT(launcher.files(), testing::ElementsAre("launcher", "zorv-config.json"));

    // Stands after the checks that need no update script, so those still run under Wine.
    ZORV_SKIP_UNDER_WINE("Wine has no PowerShell, which Windows's update scripts need");
    ui.click("Retry");
    ui.wait_for("Installing update...");
    end_pause_of(700);
    EXPECT_FALSE(ui.window().isVisible());

    // The files are replaced only after the launcher has exited, so they are read after this call.
    launcher.exit_and_await_update();
    EXPECT_EQ(read_file(launcher.installation().executable), StandInLauncher::new_program);
    EXPECT_THAT(read_file(launcher.installation().runtime_config_file),
                testing::HasSubstr(R"("version": "2.0")"));
    EXPECT_TRUE(launcher.was_restarted());
}

// The page's line says what failed and what to do, in the launcher's words; the raw lines stay beneath it.
TEST_F(LoadingPage, AFailedUpdateShowsItsSentenceAboveTheRawLines) {
    offer("2.0");
    ui.web.serve_answer(download_url, {.status = 503});
    ui.edit_launcher_data([](app::LauncherData& d) { d.base_theme = "light"; });
    open();
    end_pause_of(1400);
    ui.click("Update now");
    ui.wait_for("Retry");
    // The sentence names just the host and what to do; the raw line beneath repeats it and adds
    // the full address.
    ui.wait_for("updates.example.org failed (HTTP status 503). Try again later");
    ui.wait_for("Update download returned an error: updates.example.org failed (HTTP status 503). Try again "
                "later: HTTP status 503 for https://updates.example.org/launcher");
    ui.screenshot("loading-failed-sentence-light");
}

// The check and the download each wait out a refusal that asks for it, and the player sees each wait begin,
// on the page as in the output.
TEST_F(LoadingPage, ShowsEachWaitThatTheUpdatesServerAsksFor) {
    offer("2.0");
    const test::WebAnswer refusal{.status = 429, .headers = {{"Retry-After", "1"}}};
    // Fetches the text that `offer` has just served, so that it can be served again after a
    // refusal. This has to come before the next line replaces the answer.
    const auto manifest = net::download_text(ui.update_manifest_url, net::HttpClient{}, {});
    ui.web.serve_in_turn(ui.update_manifest_url, {refusal, {.body = manifest}});
    // The download answers nothing after its wait, so that its page stays as the wait left it.
    ui.web.serve_in_turn(download_url, {refusal, {.body = "never sent", .fault = test::Fault::Silence}});
    // The end of the wait depends on the clock, so only the fixed words around it are compared.
    const auto is_wait = [](const QString& line) {
        return line.contains("updates.example.org asks for no more requests for now: waiting 1 s") &&
               line.contains("(until ");
    };
    open();
    EXPECT_TRUE(is_wait(ui.property("checkNotice", "text").toString()));
    ui.screenshot("loading-checking-wait");
    end_pause_of(1400);
    ui.click("Update now");
    EXPECT_TRUE(is_wait(ui.property("downloadNotice", "text").toString()));
    ui.screenshot("loading-downloading-wait");
    // The second request shows that the wait is over and that the page tried again by itself.
    test::wait_until([&] { return ui.web.requests_to(download_url).size() == 2; });
    // One wait for the check and one for the download: each is announced once, not repeated while
    // it lasts.
    EXPECT_EQ(std::ranges::count_if(shown, [&](const std::string& line) { return is_wait(to_qt(line)); }), 2)
        << testing::PrintToString(shown);
    ui.close();
}

} // namespace
} // namespace zorv::gui
