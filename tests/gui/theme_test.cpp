#include "gui/theme/appearance.h"
#include "gui/theme/theme_choice.h"
#include "gui/theme/ui_language.h"
#include "support/gui/test_window.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zorv::gui {
namespace {

using test::TestWindow;

TEST(Palette, ColoursAreSixOrEightDigitsWithAlphaLast) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#7ee91b", 0xff7ee91b},
        {"0x7EE91B80", 0x807ee91b},
        {"7ee91b", 0xff7ee91b},
        {"#fff", 0},
        {"red", 0},
        {"", 0},
        {"#0x7ee91b", 0},
        {"#-12345", 0},
    };
    for (const auto& [text, argb] : cases)
        EXPECT_EQ(parse_color(text), argb) << text;
}

TEST(Palette, OneBadKeyInvalidatesTheWholeTheme) {
    for (const auto* settings : {"",
                                 "[]",
                                 R"({"bg": "#000000", "bg": "#111111"})",
                                 R"({"bg": "#000000", "gap": "6"})",
                                 R"({"bg": 1})"})
        EXPECT_FALSE(read_palette(settings)) << settings;
    EXPECT_EQ(read_palette(R"({"gap": 15, "fg": null, "other": [], "other": 1})"),
              (ThemeDeser{.sizes = {{"gap", 15}}}));
}

TEST(ThemeChoice, LaterThemesWinKeyByKey) {
    const std::vector<plugin::Theme> themes = {
        {.id = "a", .settings = R"({"bg": "#aaaaaa", "fg": "#aaaaaa", "font_family": "a.ttf"})"},
        {.id = "b", .settings = R"({"bg": "#bbbbbb", "fg": null})"},
        {.id = "broken", .settings = "{"},
        {.id = "broken", .settings = R"({"bg": "#cccccc"})"},
        {.id = "light", .settings = R"({"bg": "#dddddd"})"},
    };
    auto expected = dark_palette();
    EXPECT_EQ(palette_in_use("Light", {}, themes), expected);

    expected.colors["bg"] = "#bbbbbb";
    expected.colors["fg"] = "#aaaaaa";
    expected.font_family = "a.ttf";
    EXPECT_EQ(palette_in_use("a", std::vector<std::string>{"b", "broken", "gone"}, themes), expected);

    expected = light_palette();
    expected.font_family = "a.ttf";
    EXPECT_EQ(palette_in_use("a", std::vector<std::string>{"light"}, themes), expected);
}

TEST(ThemeChoice, OffersThemesOfTheTypeThatHaveSettings) {
    const std::vector<plugin::Theme> themes = {
        {.id = "empty"},
        {.id = "broken", .settings = "{"},
        {.id = "tint", .type = plugin::ThemeType::Overlay, .settings = "{}"}};
    const auto bases = offered_themes(plugin::ThemeType::Base, themes);
    ASSERT_EQ(bases.size(), 3);
    EXPECT_EQ(bases[2].preview, dark_palette());
    EXPECT_EQ(offered_themes(plugin::ThemeType::Overlay, themes).size(), 1);
}

TEST(Appearance, ThemeFontLanguageAndZoomSwitchLive) {
    TestWindow ui;
    ui.show(R"(property int presses
               Button { id: button; x: 100; y: 100; text: Tr.text(Messages.Home); onClicked: presses++ })");
    EXPECT_EQ(ui.screenshot().pixelColor(0, 0).name(), "#09090a");

    const auto font = QResource{":/fonts/Rubik_700Bold.ttf"}.uncompressedData().toStdString();
    ui.engine().appearance().set_theme(light_palette(), font);
    EXPECT_EQ(ui.screenshot().pixelColor(0, 0).name(), "#f1f1f1");
    EXPECT_EQ(ui.json("Theme.fontFamily"), R"("Rubik")");
    ui.engine().appearance().set_theme(light_palette(), "no font");
    EXPECT_EQ(ui.json("Theme.fontFamily"), R"("Inter")");

    UiLanguage::instance().set_persian(true);
    ui.engine().appearance().set_zoom(1.5);
    EXPECT_EQ(ui.find("خانه").mapToScene({0, 0}), QPointF(150, 150));
    ui.click("خانه");
    EXPECT_EQ(ui.json("presses"), "1");
}

TEST(Messages, QmlNamesThemByKeyAndTheyFollowTheLanguage) {
    TestWindow ui;
    UiLanguage::instance().set_persian(false);
    ui.show(R"(Label { text: Tr.text(Messages.JavaMajorRuntime, { major: 17 }) })");
    EXPECT_TRUE(ui.find("Java 17 runtime").isVisible());
    // A value is not searched for placeholders again, and a message without Persian stays English.
    EXPECT_EQ(ui.json(R"(Tr.text(Messages.GameFailed, { instance: "%code", code: 1 }))"),
              R"("Instance %code stopped with exit code 1")");
    EXPECT_EQ(ui.json("Tr.minecraftVersion('latest')"), R"("Latest")");

    UiLanguage::instance().set_persian(true);
    EXPECT_TRUE(ui.find("اجرای جاوا \u206817\u2069").isVisible());
    EXPECT_EQ(ui.json("Tr.minecraftVersion('latest')"), R"("Latest")");
    EXPECT_EQ(ui.json("Tr.text(Messages.LatestSnapshot)"), R"("Latest Snapshot")");
    EXPECT_EQ(ui.json("Tr.text(-1)"), R"("")");
}

// QML's uses cannot be checked as C++'s are when it is compiled, so every use in the window's files is held
// against the placeholders that its message declares.
TEST(Messages, QmlGivesEachMessageExactlyItsPlaceholders) {
#define ZORV_DECLARED(name, names, english, persian) {#name, {ZORV_MESSAGE_PLACEHOLDERS names}},
    const std::map<std::string, std::set<std::string>> declared{ZORV_WINDOW_MESSAGES(ZORV_DECLARED)};
#undef ZORV_DECLARED
    const QRegularExpression use{R"(Tr\.text\(\s*([^,)]*)(?:,\s*\{([^{}]*)\})?\s*\))"};
    const QRegularExpression given{R"((?:^|,)\s*(\w+)\s*:)"};
    int uses = 0;
    for (QDirIterator file{":/qml/Zorv", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories};
         file.hasNext();) {
        QFile source{file.next()};
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.filePath().toStdString();
        const auto text = QString::fromUtf8(source.readAll());
        for (auto found = use.globalMatch(text); found.hasNext(); ++uses) {
            const auto match = found.next();
            const auto where = file.fileName().toStdString() + ": " + match.captured(0).toStdString();
            const auto key = match.captured(1).trimmed();
            ASSERT_TRUE(key.startsWith("Messages.")) << where;
            const auto message = declared.find(key.mid(9).toStdString());
            ASSERT_NE(message, declared.end()) << where;
            std::set<std::string> names;
            for (auto name = given.globalMatch(match.captured(2)); name.hasNext();)
                names.insert(name.next().captured(1).toStdString());
            EXPECT_EQ(names, message->second) << where;
        }
    }
    EXPECT_GT(uses, 50);
}

TEST(Messages, WindowTextsInEitherLanguage) {
    // In Persian, ids and numbers keep their own direction, or "river-valley" would read "valley-river".
    EXPECT_EQ(translated(window_msg::GameFailed, true, ph::instance = "river-valley", ph::code = -1),
              "بازی \u2068river-valley\u2069 با کد خروج \u2068-1\u2069 متوقف شد");
    EXPECT_EQ(translated(window_msg::GameFailed, false, ph::instance = "a", ph::code = -1),
              "Instance a stopped with exit code -1");
    EXPECT_EQ(in_english(window_msg::Saved), "Saved");
    EXPECT_EQ(translated(window_msg::Saved, true), "ذخیره شد");
    EXPECT_EQ(translated(window_msg::LatestSnapshot, true), "Latest Snapshot");
}

TEST(Appearance, PersianIsSetInTheEmbeddedFont) {
    TestWindow ui;
    QTextLayout layout{"نسخه‌ها", QFont{ui.engine().appearance().font_family()}};
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    ASSERT_FALSE(layout.glyphRuns().isEmpty());
    EXPECT_TRUE(layout.glyphRuns().last().rawFont().familyName().startsWith("Vazirmatn"));
}

} // namespace
} // namespace zorv::gui
