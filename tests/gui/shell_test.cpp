/*
 * Checks the frame around the pages: preferences that reach the open window, its size, toasts and
 * the bell that keeps them, the account selector and the deletion of instances. Most tests write
 * configuration first, open the window, then cause an event by running an operation, sending it or
 * pushing a toast, and look for the result by element path. A toast lives in two lists, one on
 * screen that expires and one in the bell that lasts until dismissed, so many tests look at both.
 * Failures are produced by an offline web or by prepared answers.
 */
#include "app/ops/item_changes.h"
#include "app/ops/launch.h"
#include "app/ops/settings.h"
#include "base/damaged_file.h"
#include "base/files.h"
#include "base/json/value.h"
#include "gui/qt_text.h"
#include "gui/theme/appearance.h"
#include "gui/theme/palette.h"
#include "plugin/plugins_config.h"
#include "support/gui/test_app.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"
#include "support/plugin/stand_in_plugin.h"

#include <fmt/core.h>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QTime>
#include <gmock/gmock.h>

namespace zorv::gui {
namespace {

using test::TestApp;
using test::wait_until;
using testing::HasSubstr;

TEST(Preferences, ApplyFromTheFirstFrameAndFollowEveryChange) {
    TestApp ui;
    // No language is stored here, and the window comes up in Persian, as the sidebar shows below.
    ui.write_config(R"({"preferences": {}})");
    ui.edit_launcher_data([](app::LauncherData& data) { data.base_theme = "light"; });
    test::StandInPlugin{ui.paths(), "looks"}.constant("add_themes",
                                                      R"([{"id": "sea", "name": "Sea", "type": "overlay",
        "color": "#001122", "settings": "{\"bg\": \"#001122\"}"}])");
    // Starts and opens in two steps instead of calling open, so that the colour is read from the
    // window as it first appears, with no wait in which a late theme could slip in.
    ui.start();
    ui.attach(ui.shell().open_window());
    EXPECT_EQ(ui.window().color(), QColor{"#f1f1f1"});
    EXPECT_TRUE(ui.shows("sidebar > خانه"));

    ui.perform(app::SavePreferences{config::Language::German});
    ui.wait_for("sidebar > Home");

    ui.perform(app::ChangeLauncherData{[](app::LauncherData& data) {
        data.overlay_themes = {"sea"};
        data.zoom = 1.5;
    }});
    wait_until([&] { return ui.window().color() == QColor{"#001122"}; });
    const auto& sidebar = ui.find("sidebar");
    // Measured in the scene, so that the zoom is part of the result: 96 is 1.5 times 64.
    EXPECT_EQ(sidebar.mapRectToScene(sidebar.boundingRect()).width(), 96);
}

TEST(Window, KeepsTheSizeThatItsPagesAreLaidOutFor) {
    TestApp ui;
    ui.open();
    EXPECT_EQ(ui.window().minimumSize(), QSize(800, 600));
    EXPECT_EQ(ui.window().size(), QSize(1400, 900));
}

TEST(Window, OpensNoLargerThanTheScreenHasRoomFor) {
    // Width and height are limited each on its own: room of 1600 by 600 gives 1400 by 600. The
    // last case is a default QSize, which is -1 by -1 and not valid; it must give the full size
    // instead of being taken as a limit.
    const std::pair<QSize, QSize> cases[]{{{1920, 1040}, {1400, 900}},
                                          {{1280, 770}, {1280, 770}},
                                          {{1600, 600}, {1400, 600}},
                                          {{}, {1400, 900}}};
    for (const auto& [available, opened] : cases)
        EXPECT_EQ(opening_size(available), opened) << available.width() << "x" << available.height();
}

TEST(Toasts, ExpandAboveADialogAndGoOneByOne) {
    TestApp ui;
    ui.open();
    auto& toasts = *ui.front().toasts();
    qint64 now = 0;
    // Replaces the clock of the list, so the test ages toasts by setting now and calling expire
    // instead of sleeping.
    toasts.count_by([&] { return now; });
    ui.front().set_modal(modal::DeleteTemplate{"modded"});
    ui.front().push_toast(Toast::error("Failed to save", "The disk is full"));
    ui.click("Failed to save");
    ui.wait_for("The disk is full");
    ui.click("Copy error");
    // The copy joins title and detail with an empty line between them.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Failed to save\n\nThe disk is full");

    ui.front().push_toast(Toast::success("Saved"));
    ui.wait_for("Saved");
    // Exactly the time of a success, 3 seconds. The error pushed before it has 8 and must stay,
    // with its detail still open.
    now = display_time(ToastKind::Success).count();
    toasts.expire();
    ui.wait_until_gone("Saved");
    EXPECT_TRUE(ui.shows("The disk is full"));
    ui.click("Failed to save > Dismiss");
    EXPECT_EQ(toasts.rowCount(), 0);
    // Dismissing the last toast must not close the dialog beneath it.
    EXPECT_TRUE(ui.shows("dialog"));
}

TEST(Toasts, HangUnderTheBellOnEveryPageAndDialogAndTheBellKeepsOneOfARepeatedSuccess) {
    TestApp ui;
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.open();
    for (int launch = 0; launch < 3; ++launch)
        ui.front().push_toast(Toast::success("Launched!"));
    ui.front().push_toast(Toast::error("Failed to launch instance sky", "Instance does not exist"));
    // The three equal successes are one entry in the bell, and the error is the second.
    EXPECT_EQ(ui.front().kept_toasts()->rowCount(), 2);
    // Takes the successes off the screen, so that the error's card is left to be measured.
    ui.front().dismissToast(0);
    ui.front().dismissToast(1);
    ui.front().dismissToast(2);

    // 300 wide, its right edge at the bell's icon, its top a field's height and a gap below the bell's top.
    const auto theme = theme_values(dark_palette());
    const auto gap = theme["gap"].toDouble();
    const auto field = theme["input_height"].toDouble();
    // Scene coordinates make the rectangles of items with different parents comparable.
    const auto scene_rect = [&](const QString& name) {
        const auto& item = ui.find(name);
        return item.mapRectToScene(item.boundingRect());
    };
    const auto expect_under_bell = [&](const QString& where) {
        // A change of page, dialog or window size needs further layout before positions can be
        // trusted to be final.
        ui.settle();
        const auto bell = scene_rect("bell");
        const auto panel = scene_rect("toasts");
        const auto card = scene_rect("toasts > Failed to launch instance sky");
        EXPECT_EQ(panel.width(), 300) << where.toStdString();
        EXPECT_EQ(panel.right(), bell.left() + gap + 16) << where.toStdString();
        EXPECT_EQ(panel.top(), bell.top() + field + gap) << where.toStdString();
        EXPECT_TRUE(panel.contains(card)) << where.toStdString();
    };
    expect_under_bell("home");
    ui.front().navigate(route::Instance{"sky"});
    expect_under_bell("instance");
    ui.screenshot("toasts-instance");
    // The smallest size the window allows, where a panel 300 wide is most likely to be pushed out
    // of place.
    ui.window().resize(800, 600);
    expect_under_bell("instance, smallest window");
    ui.front().set_modal(modal::Settings{});
    expect_under_bell("settings, smallest window");
    ui.window().resize(1400, 900);
    // The same sums, taken from the bell's left edge, have to hold once the window is in Persian.
    ui.perform(app::SavePreferences{config::Language::Persian});
    ui.wait_for("sidebar > خانه");
    expect_under_bell("settings, Persian");
    ui.screenshot("toasts-settings-persian");
}

TEST(Toasts, CountDownFromWhenTheyArePushedAndGoAtTheirTimeTheirDetailOpenOrNot) {
    const std::pair<ToastKind, int> times[]{
        {ToastKind::Info, 5}, {ToastKind::Success, 3}, {ToastKind::Warning, 8}, {ToastKind::Error, 8}};
    for (const auto& [kind, seconds] : times)
        EXPECT_EQ(display_time(kind), std::chrono::seconds{seconds}) << static_cast<int>(kind);

    TestApp ui;
    ui.open();
    auto& toasts = *ui.front().toasts();
    qint64 now = 0;
    toasts.count_by([&] { return now; });
    // Moves the replaced clock to a time counted from zero, drops what is due and lets the window
    // catch up.
    const auto move_to = [&](std::chrono::milliseconds time) {
        now = time.count();
        toasts.expire();
        ui.settle();
    };
    // EndsAt is a time of the system clock, not of the replaced one, so the moment of the push is
    // taken off to get the time on screen. The tolerance of a second leaves room for a slow run.
    const auto pushed = QDateTime::currentMSecsSinceEpoch();
    ui.front().push_toast(Toast::error("Failed to save", "The disk is full"));
    ui.front().push_toast(Toast::success("Saved"));
    const auto ends_at = [&](int row) {
        return toasts.index(row).data(ToastList::EndsAt).toLongLong() - pushed;
    };
    const auto error_time = display_time(ToastKind::Error);
    const auto success_time = display_time(ToastKind::Success);
    EXPECT_NEAR(ends_at(0), error_time.count(), 1000);
    EXPECT_NEAR(ends_at(1), success_time.count(), 1000);

    // Opens the error's detail, which must not lengthen its stay: it is still there at 7999 ms and
    // gone at 8000.
    ui.click("toasts > Failed to save");
    ui.wait_for("toasts > The disk is full");
    move_to(success_time - std::chrono::milliseconds{1});
    EXPECT_TRUE(ui.shows("toasts > Saved"));
    move_to(success_time);
    ui.wait_until_gone("toasts > Saved");
    move_to(error_time - std::chrono::milliseconds{1});
    EXPECT_TRUE(ui.shows("toasts > The disk is full"));
    move_to(error_time);
    ui.wait_until_gone("toasts > Failed to save");
    // Both have left the screen by running out of time, and the bell still has them.
    EXPECT_EQ(ui.front().kept_toasts()->rowCount(), 2);
}

TEST(Toasts, SayTheLaunchersInnermostSentenceAndShowThatTheRestOpensUnderDetails) {
    TestApp ui;
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})");
    // The launch needs data from the web, so being offline makes it fail with a chain of causes.
    // The toast's text carries the whole chain, while its cause shows one sentence.
    ui.web.set_offline(true);
    ui.open();
    ui.backend().run(app::LaunchInstance{"sky"});
    EXPECT_THAT(ui.wait_for_toast("Failed to launch instance sky").toStdString(), HasSubstr("Caused by:"));
    EXPECT_EQ(ui.property("toasts > cause", "text").toString(),
              "The launcher could not reach piston-meta.mojang.com; check the connection");
    ui.screenshot("toast-cause");
    ui.click("toasts > Details");
    ui.wait_for("toasts > Hide details");
}

// The service's own answer stays behind Details, under the launcher's words for the player.
TEST(Toasts, OfASignInThatFailsSayTheLaunchersOwnWordsAboveTheServicesAnswer) {
    using Microsoft = test::StandInMicrosoft;
    using Token = Microsoft::Token;
    struct Case {
        const char* url;
        test::WebAnswer answer;
        // The login on disk before the launch. A stale one leads to a refresh, and none to a
        // sign-in from the start, so the same address can fail on either path.
        std::optional<Token> stored;
        const char* cause;
        // A piece of the service's answer or status that must be found in the toast's full text.
        const char* beneath;
    };
    // A page where the launcher expects JSON, used both for the login service and for a token
    // refresh.
    const test::WebAnswer failing_page{
        .status = 503, .body = "<html>Service Unavailable</html>", .content_type = "text/html"};
    const Case cases[]{
        {Microsoft::xsts_url,
         {.status = 401,
          .body =
              R"({"Identity": "0", "XErr": 2148916227, "Message": "", "Redirect": "https://support.xbox.com/x"})"},
         Token::Stale,
         "Xbox Live refused this account (XErr 2148916227) for a reason that this launcher does not know. "
         "Sign "
         "in at https://www.xbox.com to see what Xbox Live asks of it, then sign in here again (see "
         "https://support.xbox.com/x)",
         "HTTP status 401"},
        {Microsoft::token_url,
         {.status = 400,
          .body =
              R"({"error": "temporarily_unavailable", "error_description": "AADSTS90033: A transient error"})"},
         std::nullopt,
         "Microsoft's sign-in service is not available for the moment. Try again in a few minutes",
         "AADSTS90033"},
        {Microsoft::login_url,
         failing_page,
         Token::Stale,
         "The Minecraft login service failed (HTTP status 503). Try again later",
         "HTTP status 503"},
        {Microsoft::profile_url,
         {.status = 404},
         std::nullopt,
         "The Minecraft profile service found no profile for this account. This Microsoft account does not "
         "own Minecraft: Java Edition, or has not chosen a player name yet. Buy the game or choose a name at "
         "https://www.minecraft.net, then sign in again",
         "HTTP status 404"},
        // A returning player's refresh, answered with a page where JSON was due.
        {Microsoft::token_url,
         failing_page,
         Token::Stale,
         "Microsoft's sign-in service failed (HTTP status 503). Try again later",
         "invalid syntax"},
    };
    for (const auto& [url, answer, stored, cause, beneath] : cases) {
        TestApp ui;
        ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}}, "default_account": "me",
                            "instances": {"main": {"type": "client", "version": "9.1"}}})");
        if (stored)
            ui.microsoft.store_login(ui.paths(), "me", *stored);
        // In place before the window opens, so that no early request can get the normal answer.
        ui.web.serve_answer(url, answer);
        ui.open();
        ui.backend().run(app::LaunchInstance{"main"});
        EXPECT_THAT(ui.wait_for_toast("Failed to launch instance main").toStdString(), HasSubstr(beneath))
            << url;
        // The cause is compared in full, whereas the report is only searched: a word of the
        // service's answer slipping into the cause fails here.
        EXPECT_EQ(ui.property("toasts > cause", "text").toString().toStdString(), cause) << url;
    }
}

// The launcher's sentence is read from the failure itself: the report's innermost cause may be the server's
// line.
TEST(Toasts, OfAPackageThatCannotBeHadSayWhyWithTheChainBehindDetailsOnShowAndInTheBell) {
    struct Case {
        const char* project;
        // Without a value no answer is prepared for the API, and the project is simply not found.
        std::optional<test::WebAnswer> answer;
        const char* cause;
        const char* beneath;
    };
    const Case cases[]{
        {"no-such-project",
         std::nullopt,
         "Modrinth has no project 'no-such-project': check its id or slug",
         "from repository modrinth"},
        {"busy-project",
         test::WebAnswer{.status = 503},
         "Modrinth failed (HTTP status 503). Try again later",
         "HTTP status 503 for https://api.modrinth.com/v2/project/busy-project"},
    };
    for (const auto& [project, answer, cause, beneath] : cases) {
        TestApp ui;
        // Doubled braces are how fmt writes a single one, so the project's name is the one thing
        // filled in.
        ui.write_config(fmt::format(R"({{"instances": {{"sky": {{"type": "client", "version": "9.1",
                                                                  "packages": ["modrinth:{}"]}}}}}})",
                                    project));
        // Every request of the API, the preload's among them.
        if (answer)
            ui.web.handle_under(test::StandInModrinth::api_url(""),
                                [refusal = *answer](const test::WebRequest&) { return refusal; });
        ui.open();
        ui.backend().run(app::LaunchInstance{"sky"});
        const auto chain = ui.wait_for_toast("Failed to get package").toStdString();
        // The preload's failure too has the server's line only beneath.
        for (const auto& text : ui.toasts())
            EXPECT_FALSE(text.contains("HTTP status")) << text.toStdString();
        EXPECT_THAT(chain, HasSubstr("Caused by:")) << project;
        EXPECT_THAT(chain, HasSubstr(beneath)) << project;
        wait_until([&] { return ui.shows("toasts > Failed to get package"); });
        // Looked up under its own toast, because the preload may have failed as well and have a
        // cause of its own on screen.
        EXPECT_EQ(ui.property("toasts > Failed to get package > cause", "text").toString().toStdString(),
                  cause);
        ui.click("toasts > Failed to get package");
        ui.wait_for("toasts > Failed to get package > Hide details");
        // Clears the screen first, so that what is checked next comes from the bell, which must
        // show the same cause and open the same details.
        ui.dismiss_toasts();
        ui.click("bell");
        EXPECT_EQ(
            ui.property("notifications > Failed to get package > cause", "text").toString().toStdString(),
            cause);
        ui.click("notifications > Failed to get package");
        ui.wait_for("notifications > Failed to get package > Hide details");
    }
}

// Both the task's toast and the resolution's own say why, where the Content tab is not open.
TEST(Toasts, OfAResolutionThatFailsSayWhy) {
    struct Case {
        const char* package;
        // Decides which operation reports the failure and so the title to expect: "Failed to
        // update packages for sky" for Packages, "Failed to update instance sky" for All.
        app::UpdateMode mode;
        const char* title;
        const char* cause;
    };
    const Case cases[]{
        {"rival",
         app::UpdateMode::Packages,
         "Failed to update packages for sky",
         "When resolving the package rival:\nPackage lamp is incompatible with the packages rival"},
        {"modrinth:busy-project",
         app::UpdateMode::All,
         "Failed to update instance sky",
         "Modrinth failed (HTTP status 503). Try again later"},
    };
    for (const auto& [package, mode, title, cause] : cases) {
        TestApp ui;
        test::StandInRepository shop{ui.web};
        // The instance holds lamp in both cases, so adding rival, which conflicts with it, leaves
        // the resolution without a solution.
        shop.add_mod("lamp").add_mod("rival", {{.relations = {.conflicts = {{"lamp"}}}}});
        // Registered in both cases, but asked for just in the second, whose package is this
        // project.
        ui.web.handle_under(test::StandInModrinth::api_url("project/busy-project"),
                            [](const test::WebRequest&) { return test::WebAnswer{.status = 503}; });
        ui.write_config(fmt::format(R"({{
            "preferences": {{"language": "american_english",
                             "repositories": {{"preferred": [{{"id": "shop", "url": "{}"}}]}}}},
            "instances": {{"sky": {{"type": "client", "version": "9.1", "packages": ["lamp", "{}"]}}}}}})",
                                    shop.url(),
                                    package));
        ui.open();
        ui.backend().run(app::UpdateInstance{"sky", false, mode});
        EXPECT_THAT(ui.wait_for_toast(title).toStdString(), HasSubstr("Package resolution failed"));
        // Two toasts come from one failure, the task's and the resolution's, and each has to show
        // the same cause.
        for (const QString toast : {title, "Package resolution failed"}) {
            wait_until([&] { return ui.shows("toasts > " + toast); });
            EXPECT_EQ(ui.property("toasts > " + toast + " > cause", "text").toString().toStdString(), cause)
                << package << ": " << toast.toStdString();
        }
    }
}

TEST(Toasts, InTheBellAreOneEntryForTheSameCountedAndEachSaysWhenItCame) {
    TestApp ui;
    ui.open();
    // Eight equal errors become one entry with a count. The next error has the same title but
    // another detail and stays apart, so with "Saved" there are three.
    for (int launch = 0; launch < 8; ++launch)
        ui.front().push_toast(Toast::error("Failed to launch instance sky", "Instance does not exist"));
    ui.front().push_toast(Toast::error("Failed to launch instance sky", "Another cause"));
    ui.front().push_toast(Toast::success("Saved"));
    ui.dismiss_toasts();
    EXPECT_EQ(ui.front().kept_toasts()->rowCount(), 3);
    ui.click("bell");
    // Formatted in English whatever the system's locale is, to match the language of the window.
    const auto now = QLocale{QLocale::English}.toString(QTime::currentTime(), QLocale::ShortFormat);
    const auto cames = ui.find_all("notifications > came");
    ASSERT_EQ(cames.size(), 3);
    QStringList said;
    for (const auto* came : cames)
        said.append(came->property("text").toString());
    // Within the minute; the clock may turn over between the push and the look.
    const auto came_now = [&](const QString& text) {
        return text.startsWith(now) || text.startsWith(QLocale{QLocale::English}.toString(
                                           QTime::currentTime().addSecs(-60), QLocale::ShortFormat));
    };
    // The character before the 8 is the multiplication sign. Exactly one entry may end in this
    // count, the repeated error.
    EXPECT_EQ(std::ranges::count_if(said, [&](const QString& text) { return text.endsWith("\u00d78"); }), 1)
        << said.join(" | ").toStdString();
    EXPECT_TRUE(std::ranges::all_of(said, came_now)) << said.join(" | ").toStdString();
    ui.screenshot("bell-counted");

    // A switch of language says the times again.
    ui.perform(app::SavePreferences{config::Language::Persian});
    ui.wait_for("sidebar > خانه");
    const auto persian = ui.find_all("notifications > came").front()->property("text").toString();
    // The range is that of the Persian digits, so a time kept as the English text from before the
    // switch would fail.
    EXPECT_TRUE(std::ranges::any_of(persian, [](QChar digit) {
        return digit >= u'\u06f0' && digit <= u'\u06f9';
    })) << persian.toStdString();
}

TEST(Toasts, KeepAStackFramesAtWithTheFrameAndCopyTheTraceAsItCame) {
    TestApp ui;
    ui.open();
    // One frame is indented with a tab and the other with eight spaces, so both kinds of indent
    // are covered.
    const QString trace = "java.lang.IllegalStateException: boom\n\tat "
                          "com.example.world.generation.chunks.ChunkProviderServer.provideChunkAtCoordinates("
                          "ChunkProviderServer.java:1234)\n        at net.example.Main.main(Main.java:5)";
    ui.front().push_toast(Toast::error("Instance sky stopped with exit code 1", trace));
    ui.click("toasts > Instance sky stopped with exit code 1");
    wait_until([&] { return ui.shows("toasts > detail"); });
    const auto shown = ui.property("toasts > detail", "text").toString();
    // A tab is four no-break spaces, and spaces each one.
    const QChar glue{0xa0};
    EXPECT_TRUE(shown.contains("\n" + QString(4, glue) + "at" + glue + "com.example.world"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("\n" + QString(8, glue) + "at" + glue + "net.example.Main"))
        << shown.toStdString();
    // A plain space after "at", or a plain indent before it, would let the line wrap there and
    // part the word from its frame.
    EXPECT_FALSE(shown.contains("at ") || shown.contains(QChar{'\t'}) || shown.contains("\n "))
        << shown.toStdString();
    ui.screenshot("toast-stack-trace");
    ui.click("Copy error");
    // The no-break spaces are for display alone; the clipboard gets the trace with its tab and
    // plain spaces.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Instance sky stopped with exit code 1\n\n" + trace);
}

TEST(Toasts, OfAWarningSayItsInnermostCauseWithItsReportBehindDetails) {
    struct Case {
        const char* report;
        const char* text;
        const char* cause;
    };
    // The first report has no chain, so its text says it all and the cause is empty. The second
    // has one cause of two lines, whose indent is taken off. The third is numbered: the last
    // number, 1, is the innermost, and its continued line belongs to it.
    const Case cases[]{
        {"A plugin is needed to support fabric installation",
         "A plugin is needed to support fabric installation",
         ""},
        {"Failed to create the game's input file\n\nCaused by:\n    Permission denied\n    twice",
         "Failed to create the game's input file",
         "Permission denied\ntwice"},
        {"Failed to save\n\nCaused by:\n    0: Failed to write x.json\n    1: Disk full\n       of logs",
         "Failed to save",
         "Disk full\nof logs"},
    };
    for (const auto& [report, text, cause] : cases) {
        const auto toast = Toast::warning(report);
        EXPECT_EQ(toast.kind, ToastKind::Warning);
        EXPECT_EQ(toast.text, text);
        EXPECT_EQ(toast.cause, cause);
        // The whole report is kept as detail only where there is a cause; otherwise Details would
        // repeat the text.
        EXPECT_EQ(toast.detail, std::string_view{cause}.empty() ? "" : report);
    }
}

TEST(Toasts, ThatTheWindowTranslatedFollowALanguageSwitchInTheBell) {
    TestApp ui;
    ui.open();
    // The event carries the id and the exit code, not a finished sentence, so the window can word
    // it again after a switch.
    ui.back().events.send(app::event::GameFailed{"river-valley", 3, "last words"});
    ui.wait_for_toast("Instance river-valley stopped with exit code 3");
    ui.perform(app::SavePreferences{config::Language::Persian});
    ui.wait_for("sidebar > خانه");
    ui.click("bell");
    // The escapes are the Unicode marks that isolate a piece of text, here the id and the number,
    // from the direction of the words around it.
    ui.wait_for("notifications > بازی \u2068river-valley\u2069 با کد خروج \u20683\u2069 متوقف شد");
    EXPECT_TRUE(ui.shows("notifications > باز کردن لاگ"));
}

TEST(Toasts, OfferingToDisableAPluginLabelTheButtonInTheLanguageShown) {
    TestApp ui;
    ui.open();
    // Title and detail arrive as fixed text. The offer is data, and the window gives its button a
    // label in the language in use.
    ui.back().events.send(app::event::ErrorToast{
        "Plugin faulty failed", "its hook broke", app::event::DisablePluginOffer{"faulty"}});
    ui.wait_for_toast("Plugin faulty failed");
    ui.wait_for("toasts > Disable");
    ui.perform(app::SavePreferences{config::Language::Persian});
    ui.wait_for("sidebar > خانه");
    ui.click("bell");
    ui.wait_for("notifications > غیرفعال کردن");
    // The old label must be replaced, not joined by a second button.
    EXPECT_FALSE(ui.shows("notifications > Disable"));
}

TEST(Toasts, OfTasksAndOperationsFollowALanguageSwitchOnScreenAndInTheBell) {
    TestApp ui;
    ui.write_config(R"({"instances": {"river-valley": {"type": "client", "version": "9.1"}}})");
    ui.web.set_offline(true);
    ui.open();
    ui.backend().run(app::LaunchInstance{"river-valley"});
    ui.wait_for_toast("Failed to launch instance river-valley");
    // Built from a message instead of a finished string, which is what lets it be said again in
    // another language.
    ui.front().push_toast(Toast::said(ToastKind::Success, saying(window_msg::TaskLaunchInstanceDone)));
    // The operation that reports "Saved" is itself the one that switches the language, so its
    // toast must come out in Persian too.
    ui.backend().run(app::Toasted<app::SavePreferences>{
        {config::Language::Persian},
        app::Toasts::said(saying(window_msg::FailedToSaveConfig), saying(window_msg::Saved))});
    ui.wait_for("sidebar > خانه");
    ui.wait_for("کاری در حال اجرا نیست");
    // The id keeps its own direction within the Persian words.
    ui.wait_for("toasts > اجرای نمونهٔ \u2068river-valley\u2069 ناموفق بود");
    ui.wait_for("toasts > اجرا شد!");
    ui.wait_for("toasts > ذخیره شد");
    ui.click("bell");
    ui.wait_for("notifications > اجرای نمونهٔ \u2068river-valley\u2069 ناموفق بود");
    EXPECT_TRUE(ui.shows("notifications > اجرا شد!"));
    // Said again in another language, the card keeps its cause below its buttons and within itself.
    const auto& failed =
        *ui.find_all("notifications > اجرای نمونهٔ \u2068river-valley\u2069 ناموفق بود").front();
    const auto& dismiss =
        *ui.find_all("notifications > اجرای نمونهٔ \u2068river-valley\u2069 ناموفق بود > Dismiss").front();
    const auto& cause = *ui.find_all("notifications > cause").front();
    EXPECT_GE(cause.mapToScene({0, 0}).y(), dismiss.mapToScene({0, dismiss.height()}).y());
    EXPECT_LE(cause.mapToScene({0, cause.height()}).y(), failed.mapToScene({0, failed.height()}).y());
    ui.screenshot("bell-persian");

    // Going back shows that the cards keep their messages and values, not the Persian text they
    // were last shown with.
    ui.perform(app::SavePreferences{config::Language::AmericanEnglish});
    ui.wait_for("notifications > Failed to launch instance river-valley");
    EXPECT_TRUE(ui.shows("notifications > Launched!"));
    EXPECT_TRUE(ui.shows("notifications > Saved"));
}

TEST(Toasts, StayInTheBellErrorsFirstUntilDismissedAndSayWhatToDoWhenOffline) {
    TestApp ui;
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.web.set_offline(true);
    ui.open();
    ui.backend().run(app::LaunchInstance{"sky"});
    EXPECT_THAT(ui.wait_for_toast("Failed to launch instance sky").toStdString(),
                HasSubstr("The launcher could not reach piston-meta.mojang.com; check the connection"));
    ui.front().push_toast(Toast::success("Saved"));
    ui.front().push_toast(Toast::error("Failed to save", "The disk is full"));
    ui.front().push_toast(Toast::error("Failed to export instance"));
    // The list grows to its cards once they are laid out.
    wait_until([&] { return ui.find("toasts").height() > 0; });
    // As when their time is up.
    ui.dismiss_toasts();
    // The failed launch, "Saved" and the two errors pushed after it.
    EXPECT_EQ(ui.property("bellCount", "text"), "4");

    ui.click("bell");
    // The height of a card's top edge in the scene; a smaller value lies further up in the list.
    const auto top = [&](const QString& title) {
        auto& card = ui.find("notifications > " + title);
        return card.mapToScene({0, 0}).y();
    };
    // Errors stand newest first: export, save, launch. "Saved" was pushed after the launch error
    // but comes below it, since kind goes before age.
    EXPECT_LT(top("Failed to export instance"), top("Failed to save"));
    EXPECT_LT(top("Failed to save"), top("Failed to launch instance sky"));
    EXPECT_LT(top("Failed to launch instance sky"), top("Saved"));
    ui.screenshot("bell");

    ui.click("notifications > Failed to save > Dismiss");
    ui.wait_until_gone("notifications > Failed to save");
    EXPECT_EQ(ui.property("bellCount", "text"), "3");
    ui.click("notifications > Clear all");
    ui.wait_for("notifications > Nothing to report");
    // With nothing left the count disappears instead of showing a zero.
    EXPECT_FALSE(ui.shows("bellCount"));
}

TEST(Toasts, OfAPluginWithoutFilesOfferToDisableIt) {
    TestApp ui;
    // Enabled in the configuration with no folder on disk, so loading has to fail for this plugin.
    plugin::enable_plugin("gone", ui.paths().config);
    ui.open();
    ui.click("Failed to load plugins");
    ui.wait_for("Could not find files for plugin gone");
    ui.perform(app::SavePreferences{config::Language::Persian});
    // Looked up under the translated title, so the offer must still work after the toast has been
    // said again in Persian.
    ui.click("بارگذاری افزونه‌ها ناموفق بود > غیرفعال کردن");
    // The configuration is read from disk, as the plugin has to stay disabled at the next start.
    wait_until([&] { return plugin::load_plugins_config(ui.paths().config).plugins.empty(); });
    EXPECT_FALSE(ui.shows("Could not find files for plugin gone"));
}

// The failure's own sentence is the cause, with its chain behind Details.
TEST(Toasts, OfAPluginThatFailsToLoadSayWhy) {
    struct Case {
        // Null means that no manifest is written and the plugin's folder stays missing.
        const char* manifest;
        const char* cause;
    };
    const Case cases[]{
        {"{", "The file \"{}\" is damaged; fix or delete it"},
        {R"({"protocol_version": 4})", "Plugin has a newer protocol version than Zorv Launcher"},
        {nullptr, "Could not find files for plugin p"},
    };
    for (const auto& [manifest, cause] : cases) {
        TestApp ui;
        plugin::enable_plugin("p", ui.paths().config);
        const auto file = ui.paths().plugins / "p" / "plugin.json";
        if (manifest)
            write_file(file, manifest);
        ui.open();
        ui.wait_for_toast("Failed to load plugins");
        // The cause is a format string chosen at run time, hence fmt::runtime. Just the damaged
        // file's sentence has a place for the path; fmt ignores the spare argument in the others.
        EXPECT_EQ(ui.property("toasts > Failed to load plugins > cause", "text").toString().toStdString(),
                  fmt::format(fmt::runtime(cause), shown_path(file)));
    }
}

TEST(AccountSelector, StoresTheChoiceAndLeadsToTheSettings) {
    TestApp ui;
    ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}, "guest": {"type": "microsoft"}}})");
    // With a stored login the account is listed by its player name, Wanderer. The guest has none
    // and is listed by its id.
    ui.microsoft.store_login(ui.paths(), "me");
    ui.open();
    ui.click("No Account");
    ui.click("Wanderer");
    ui.wait_for("header > Wanderer");
    EXPECT_EQ(ui.launcher_data().current_account, "me");
    // The list stays open after a choice, until the pointer leaves it.
    ui.hover(ui.find("popover").mapToScene({-10, -10}).toPoint());
    ui.wait_until_gone("popover");

    ui.click("header > Wanderer");
    // This button sits on the guest's row but must not choose that account; the stored choice is
    // checked again at the end.
    ui.click("guest > Account settings");
    EXPECT_EQ(std::get<modal::Settings>(ui.front().modal()).tab, "accounts");
    ui.wait_until_gone("popover");
    EXPECT_EQ(ui.launcher_data().current_account, "me");
}

TEST(AccountSelector, ShowsTheAccountThatPlayTakes) {
    TestApp ui;
    ui.write_config(R"({"accounts": {"me": {"type": "microsoft"}, "guest": {"type": "microsoft"}},
                        "default_account": "guest"})");
    // A choice whose account has gone leaves the default to play.
    ui.edit_launcher_data([](app::LauncherData& data) { data.current_account = "gone"; });
    ui.open();
    ui.wait_for("header > guest");
    EXPECT_FALSE(ui.shows("No Account"));

    ui.click("guest");
    ui.click("popover > me");
    ui.wait_for("header > me");
    // A new choice replaces the one that pointed at the missing account.
    EXPECT_EQ(ui.launcher_data().current_account, "me");
}

TEST(Deletion, OfAnInstanceLeavesItsPage) {
    TestApp ui;
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.open();
    ui.front().viewInstance("sky");
    ui.front().set_modal(modal::DeleteInstance{"sky"});
    ui.click("Confirm");
    // Checked before the wait for the toast: the page is left on confirming, not once the deletion
    // has been reported.
    EXPECT_EQ(ui.front().route(), Route{route::Home{}});
    ui.wait_for_toast("Instance deleted");
    // Fetched anew from the launcher, so the instance is gone from its data and not just from the
    // page.
    EXPECT_TRUE(ui.perform(app::FetchItems{}).instances.empty());
}

TEST(Deletion, OfAnInstanceWhoseFolderIsThePlayersSaysBeforeAndAfterThatTheFolderIsKept) {
    TestApp ui;
    const auto folder = ui.profile.home() / "games";
    write_file(folder / "options.txt", "mine");
    // to_text writes the path as a JSON string, with its quotes and with backslashes escaped, so
    // the pattern puts no quotes around that place.
    ui.write_config(
        fmt::format(R"({{"instances": {{"sky": {{"type": "client", "version": "9.1", "dir": {}}}}}}})",
                    json::to_text(to_utf8(folder))));
    ui.open();
    ui.front().set_modal(modal::DeleteInstance{"sky"});
    const auto path = to_qt(path_text(folder));
    ui.wait_for("Are you sure you want to delete this instance? Its folder " + path +
                " lies outside the launcher's instances folder, so it will be kept with all its files.");
    ui.click("Confirm");
    ui.wait_for_toast("Instance deleted; its folder " + path + " was kept");
    // The promise made in the dialog and the toast is checked on disk: the player's file is still
    // there, unchanged.
    EXPECT_EQ(read_file(folder / "options.txt"), "mine");
}

} // namespace
} // namespace zorv::gui
