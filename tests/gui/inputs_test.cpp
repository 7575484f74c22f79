/*
 * Exercises the input components one by one, each in a small QML scene of its own. A scene usually
 * records what a component reports in a log property or writes it back into a value, and the test
 * works the component by mouse and keyboard before reading that property as JSON. Much of it
 * concerns the select list: what keeps it open, what closes it, and how it treats focus, tips and
 * long lists. The file input comes last, first with its dialog's signals sent by hand and then
 * with Qt's own folder dialog operated as a user would.
 */
#include "base/json/value.h"
#include "support/gui/event_loop.h"
#include "support/gui/test_window.h"
#include "support/platform/on_windows.h"

#include <QDir>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zorv::gui {
namespace {

using test::TestWindow;

// Put in front of a scene's own QML. The third option, Options.inherit, is labelled Inherit and
// reports null.
const QString with_options = R"(
    property var log: []
    property var abc: [{ value: "a", label: "A" }, { value: "b", label: "B", icon: "box" }, Options.inherit]
)";

TEST(Select, StaysOpenAfterAChoiceUntilThePointerLeavesOrTheBoxIsPressedAgain) {
    TestWindow ui;
    // The card beneath logs its own clicks, so the absence of "card" from the log shows that no
    // press on the box or the list falls through to it.
    ui.show(with_options + R"(Card { width: 300; height: 40; onClicked: log.push("card")
                                     Select { id: select; objectName: "select"; options: abc; value: "a"; onChosen: value => log.push(value) } }
                              Select { id: several; y: 300; options: abc; values: []; onValuesChosen: chosen => values = chosen }
                              Button { y: 600; text: "Elsewhere"; onClicked: log.push("elsewhere") })");
    ui.click("A");
    // A is already the value, yet choosing it is reported like any other choice.
    for (const auto* row : {"A", "B", "Inherit"})
        ui.click(QString{"popover > "} + row);
    ui.screenshot("select-open-after-a-choice");
    ui.press(Qt::Key_Escape);
    EXPECT_TRUE(ui.shows("popover"));
    ui.hover(QPoint{700, 700});
    ui.wait_until_gone("popover");
    EXPECT_EQ(ui.json("log"), R"(["a","b",null])");

    // A press elsewhere, the pointer never having entered the list, and then one on the box.
    ui.click(ui.find("select"));
    // A press elsewhere still reaches the button, as the log shows at the end, but does not close
    // the list.
    ui.click("Elsewhere");
    EXPECT_TRUE(ui.shows("popover"));
    ui.click(ui.find("select"));
    EXPECT_FALSE(ui.shows("popover"));

    // With values set, the box takes several choices and shows their number. It writes them back
    // to itself, so the log stays free of them.
    ui.click("0 selected");
    ui.click("popover > A");
    ui.click("popover > B");
    EXPECT_EQ(ui.json("several.values"), R"(["a","b"])");
    ui.hover(QPoint{700, 700});
    ui.wait_until_gone("popover");
    EXPECT_EQ(ui.json("log"), R"(["a","b",null,"elsewhere"])");
}

TEST(Select, ShowsTheValueTheInheritedValueOrACount) {
    TestWindow ui;
    ui.show(with_options + R"(Select { id: select; options: abc })");
    // The steps build on each other. The value is still 'z' when the inherited 'b' is shown, the
    // count takes precedence over both and includes the repeated 'a', and the label of a face
    // overrides everything before it.
    const std::pair<const char*, const char*> steps[] = {
        {"select.value = null", "Inherit"},
        {"select.value = 'z'", "Unknown option"},
        {"select.inherited = 'b'", "B"},
        {"select.values = ['a', 'b', 'a']", "3 selected"},
        {"select.face = { label: 'More' }", "More"},
    };
    for (const auto& [change, shown] : steps) {
        ui.evaluate(change);
        EXPECT_EQ(ui.evaluate("select.text").toString(), shown);
    }
}

TEST(Select, LeavesRoomOnlyAfterAFaceLabelAndMarksOnlyAListedInheritedValue) {
    TestWindow ui;
    ui.show(with_options + R"(Select { id: select; options: abc; value: "a"; hideArrow: true })");
    const auto shown_in = [&](const char* colour) {
        return ui.evaluate(QString{"Qt.colorEqual(select.contentItem.color, %1)"}.arg(colour)).toBool();
    };
    EXPECT_EQ(ui.evaluate("select.rightPadding").toDouble(), 0);
    ui.evaluate("select.face = { label: 'More' }");
    EXPECT_EQ(ui.evaluate("select.rightPadding").toDouble(), 11);

    // A face would hide the inherited value, so it has to go first.
    ui.evaluate("select.face = undefined");
    ui.evaluate("select.inherited = 'b'");
    EXPECT_TRUE(shown_in("Theme.templateText"));
    // An inherited value is shown in place of the select's own, even when it is not listed: the
    // text is "Unknown option" although the value is still "a". Such a value does not get the
    // colour that marks an inherited one.
    ui.evaluate("select.inherited = 'z'");
    EXPECT_EQ(ui.evaluate("select.text").toString(), "Unknown option");
    EXPECT_TRUE(shown_in("Theme.fg"));
}

TEST(Select, WorksFromTheKeyboardAndBuildsOnlyTheRowsInView) {
    TestWindow ui;
    ui.show(R"(Select { id: select; values: []; onValuesChosen: chosen => values = chosen
                        options: Array.from({ length: 900 }, (_, i) => ({ value: i, label: "Row " + i })) })");
    ui.press(Qt::Key_Tab);
    ui.press(Qt::Key_Return);
    EXPECT_EQ(ui.find("popover").height(), 279 + 12);
    // The list has 900 options, so a row built for each would be far over this bound.
    EXPECT_LT(ui.names().size(), 30);

    // The first Down lands on row 0, so twelve of them reach row 11. Space chooses it, Up goes to
    // row 10 and Return chooses that, which gives [11,10] in the order of choosing.
    for (int row = 0; row < 12; ++row)
        ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Space);
    ui.press(Qt::Key_Up);
    ui.press(Qt::Key_Return);
    EXPECT_EQ(ui.json("select.values"), "[11,10]");

    ui.press(Qt::Key_Escape);
    EXPECT_TRUE(ui.shows("popover"));
    ui.click("2 selected");
    EXPECT_FALSE(ui.shows("popover"));
}

TEST(Select, HasNoSearchAndTypingChoosesNothing) {
    TestWindow ui;
    ui.show(R"(property var log: []
               Select { id: select; objectName: "select"; onChosen: chosen => log.push(chosen)
                        options: Options.fromTexts(["1.21.11", "1.21.10", "1.21.1", "1.21"]) })");
    ui.click(ui.find("select"));
    // The typed text is the start of three of the labels and the whole of one, so a list that
    // searched would either hide rows or have one ready for Return. With no row under the arrows,
    // Return chooses nothing.
    ui.type("1.21.1");
    ui.press(Qt::Key_Return);
    EXPECT_EQ(ui.json("log"), "[]");
    for (const auto* row : {"1.21.11", "1.21.10", "1.21.1", "1.21"})
        EXPECT_TRUE(ui.shows(QString{"popover > "} + row)) << row;
}

TEST(Select, OpensOnlyOnAPressAndMarksTheRowUnderTheArrowsThroughEscape) {
    TestWindow ui;
    ui.show(with_options + R"(Select { objectName: "select"; options: abc; value: "a" })");
    ui.press(Qt::Key_Tab);
    // The arrows move only within the open list.
    for (const auto key : {Qt::Key_Down, Qt::Key_Up}) {
        ui.press(key);
        EXPECT_FALSE(ui.shows("popover")) << key;
    }
    ui.press(Qt::Key_Space);
    ASSERT_TRUE(ui.shows("popover"));
    ui.press(Qt::Key_Down);
    // The first Down stops at the first row, even though that row is the current value.
    EXPECT_EQ(ui.focused(), "A");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
    // Escape is no way out of the list: the box's press is.
    ui.press(Qt::Key_Escape);
    EXPECT_EQ(ui.focused(), "A");
}

TEST(Select, StartsEveryLabelInLineWhenSomeOptionsHaveNoIcon) {
    TestWindow ui;
    ui.show(with_options +
            R"(Select { id: select; objectName: "select"; width: 300; options: abc; value: "a" })");
    // Where the text of the label inside an option's row begins.
    const auto text_start = [&](const QString& row) {
        const auto labels = ui.find(row).findChildren<QQuickItem*>();
        // Picks the label by its text, so the row asked for must contain one that reads A, B or
        // Inherit.
        const auto* label = *std::ranges::find_if(labels, [](const QQuickItem* item) {
            return QStringList{"A", "B", "Inherit"}.contains(item->property("text").toString());
        });
        // The label may be wider than its text. Centred text starts half the spare width in: with
        // a width of 100 and a text of 40, that is 30 past the label's left edge. Comparing the
        // labels' own positions would miss this.
        const auto free = label->width() - label->property("contentWidth").toReal();
        return label->mapToScene({}).x() +
               (label->property("horizontalAlignment") == Qt::AlignHCenter ? free / 2 : 0);
    };
    // Only B has an icon. Its text must start where A's does, both in the closed box and among the
    // rows.
    const auto closed = text_start("select");
    ui.evaluate("select.value = 'b'");
    EXPECT_EQ(text_start("select"), closed);
    ui.click("select");
    for (const auto* row : {"popover > A", "popover > Inherit"})
        EXPECT_EQ(text_start(row), text_start("popover > B")) << row;
}

TEST(Select, ShowsTheTipsOfItsRowsButNoneOfThePageOverThem) {
    TestWindow ui;
    ui.show(R"(FormSection { width: 300; title: "Plugin"; tip: "Section tip"
                   Select { objectName: "select"; options: [{ value: "a", label: "A", tip: "Row tip" }] } })");
    ui.hover("select");
    EXPECT_TRUE(ui.shows("tip > Section tip"));
    ui.click("select");
    // The pointer has not moved since the section's tip was shown, so it is the opening of the
    // list that takes the tip away.
    EXPECT_FALSE(ui.shows("tip"));
    ui.hover("popover > A");
    EXPECT_TRUE(ui.shows("tip > Row tip"));
    ui.press(Qt::Key_Escape);
    ui.hover(QPoint{100, 10});
    EXPECT_TRUE(ui.shows("tip > Section tip"));
}

TEST(Select, KeepsItsListInsideTheWindowAndClosesOnASecondPress) {
    TestWindow ui;
    ui.show(with_options +
            R"(ActionMenu { anchors { right: parent.right; bottom: parent.bottom } options: abc })");
    ui.click("More");
    const auto& list = ui.find("popover");
    // The list's lower right corner is at 1400, 860: flush with the right edge of the window and
    // 40 above its bottom, so a menu in the corner opens upwards.
    EXPECT_EQ(list.mapToScene({list.width(), list.height()}), QPointF(1400, 900 - 32 - 8));
    ui.click("More");
    EXPECT_FALSE(ui.shows("popover"));
}

TEST(Select, GivesWayToWhatItsActionsDo) {
    TestWindow ui;
    ui.show(with_options + R"(
        Loader { id: page; sourceComponent: ScrollArea { width: 300; height: 300
            ActionMenu { options: abc; onChosen: action => action === "a" ? dialog.visible = true : page.active = false } } }
        Modal { id: dialog; visible: false; onCloseRequested: visible = false })");
    ui.click("More");
    // The two actions pull the ground from under the menu in different ways. A shows a modal
    // dialog, which Escape then closes; B deactivates the Loader and so destroys the menu while
    // its list is open.
    ui.click("A");
    ui.wait_until_gone("popover");
    ui.press(Qt::Key_Escape);
    ui.click("More");
    ui.click("B");
    ui.hover(QPoint{700, 700});
    // Neither the page nor a leftover list may still be there.
    EXPECT_EQ(ui.names(), QStringList{});
}

TEST(OptionButtonGroup, AppendsAndRemovesEveryCopy) {
    TestWindow ui;
    ui.show(with_options + R"(OptionButtonGroup { width: 400; options: abc; values: ["b", "z", "b"]
                                                  onValuesChosen: values => log.push(values) })");
    ui.click("A");
    ui.click("B");
    // The handler only logs, so values stays ["b","z","b"] and the second press does not include
    // the "a" of the first. Removing B takes out both copies, while "z", which is no option, is
    // kept.
    EXPECT_EQ(ui.json("log"), R"([["b","z","b","a"],["z"]])");
}

TEST(Tabs, ReportTheCurrentTabToo) {
    TestWindow ui;
    ui.show(with_options + R"(Tabs { options: abc; value: "a"; onChosen: value => log.push(value) })");
    ui.click("A");
    ui.click("B");
    EXPECT_EQ(ui.json("log"), R"(["a","b"])");
    // The handler does not write the value back, so A stays the current tab after B was clicked.
    EXPECT_TRUE(ui.property("A", "current").toBool());
}

TEST(Toggle, AnswersEachPrimaryClickEnterAndSpace) {
    TestWindow ui;
    ui.show(R"(property int presses; Toggle { text: "On"; onClicked: presses++ })");
    ui.click("On", Qt::RightButton);
    ui.click("On");
    for (const auto key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_A})
        ui.press(key);
    // The left click, Return and Space make three; the right click and the A key add nothing.
    EXPECT_EQ(ui.json("presses"), "3");

    ui.double_click("On");
    // Both presses of a double click count, so 3 becomes 5.
    EXPECT_EQ(ui.json("presses"), "5");
}

TEST(TextField, FollowsItsValueAfterBeingEdited) {
    TestWindow ui;
    ui.show(R"(property string name
               FormSection { title: "Name"; width: 300; TextField { id: field; text: name; onTextEdited: name = text } })");
    ui.fill("Name", "Sam سام");
    EXPECT_EQ(ui.json("name"), R"("Sam سام")");
    // Typing must not cut the field off from the property it shows, so a later change from outside
    // still has to appear.
    ui.evaluate("name = 'reset'");
    EXPECT_EQ(ui.json("field.text"), R"("reset")");
    ui.press(Qt::Key_Escape);
    EXPECT_EQ(ui.json("field.activeFocus"), "false");
}

TEST(IconInput, StoresABuiltInIconOrClearsIt) {
    TestWindow ui;
    ui.show(
        R"(property var log: []; IconInput { inherited: "builtin:/icons/paper.png"; onChosen: icon => log.push(icon) })");
    ui.click("Icon");
    ui.click("neoforged");
    // Clicked without opening the picker again, so a choice leaves it open.
    ui.click("No icon");
    EXPECT_EQ(ui.json("log"), R"(["builtin:/icons/neoforged.png",""])");
}

TEST(FileInput, ReportsOnlyAConfirmedPath) {
    TestWindow ui;
    ui.show(
        R"(property var log: []; FileInput { width: 300; mode: FileInput.SaveFile; onChosen: path => log.push(path) })");
    ui.click("Select folder");
    auto* dialog = ui.window().findChild<QObject*>("fileDialog");
    ASSERT_TRUE(dialog);
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_EQ(ui.json("log"), "[]");

    // The dialog gives a URL with escapes, and the reported path must be decoded: %20 to a space
    // and %23 to #.
    dialog->setProperty("selectedFile", QUrl{"file:///packs/my%20pack%23.zip"});
    QMetaObject::invokeMethod(dialog, "accepted");
    // In this system's own form.
    const auto first = std::filesystem::path{"/packs/my pack#.zip"}.make_preferred().string();
    // The expected text is built by the JSON writer, because the backslashes of a Windows path
    // would be escaped in the log.
    EXPECT_EQ(ui.json("log"), json::to_text(json::Array{json::Value{first}}));

    // As Qt's own dialog gives a file name typed in for saving.
    dialog->setProperty("selectedFile", QUrl{"/packs/new pack.zip"});
    QMetaObject::invokeMethod(dialog, "accepted");
    const auto second = std::filesystem::path{"/packs/new pack.zip"}.make_preferred().string();
    EXPECT_EQ(ui.json("log"), json::to_text(json::Array{json::Value{first}, json::Value{second}}));
}

TEST(FileInput, LeavesTheStartingFolderToTheSystem) {
    // A folder that is there, which a dialog told of it would open.
    const QTemporaryDir there;
    const auto folder = there.path();
    const std::tuple<const char*, QString, const char*> cases[]{
        {"FileInput.Folder", folder, "folderDialog"},
        {"FileInput.OpenFile", folder + "/pack.zip", "fileDialog"},
        {"FileInput.SaveFile", folder + "/pack.zip", "fileDialog"},
    };
    for (const auto& [mode, path, dialog_name] : cases) {
        TestWindow ui;
        // The two-argument form of arg() fills both places in one pass, so a percent sign in the
        // folder's path is not taken for a placeholder.
        ui.show(QString{R"(FileInput { width: 300; mode: %1; path: "%2" })"}.arg(mode, path));
        ui.click(path);
        auto* dialog = ui.window().findChild<QObject*>(dialog_name);
        ASSERT_TRUE(dialog) << mode;
        // For the file modes too, it is the folder that is compared, since that is what a starting
        // file would lead the dialog to open.
        EXPECT_NE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(folder)) << mode;
        QMetaObject::invokeMethod(dialog, "reject");
    }
}

TEST(FileInput, OpenTakesTheFolderShownEmptyOrNotUnlessARowWasPicked) {
    // Under Wine, Qt's own dialog shows no rows of the folder it is sent to within the test's minute.
    ZORV_SKIP_ON_WINDOWS(
        "Windows has a folder dialog of its own, and Qt's, which this test drives, lists no rows "
        "under Wine");
    const QTemporaryDir root;
    for (const auto* sub : {"alpha", "pickme/inner", "pickme/other"})
        QDir{root.path()}.mkpath(sub);
    // Reported paths use the system's own separators, so the expected ones are converted; without
    // an argument it gives the root.
    const auto shown = [&](const QString& sub = {}) {
        return QDir::toNativeSeparators(sub.isEmpty() ? root.path() : root.path() + "/" + sub);
    };
    TestWindow ui;
    ui.show(R"(property var log: []; FileInput { width: 300; onChosen: path => log.push(path) })");
    // Qt's own, as on a system that has none.
    const auto own_dialog = [&] {
        const auto all = ui.window().findChildren<QObject*>();
        return *std::ranges::find_if(
            all, [](QObject* dialog) { return dialog->inherits("QQuickFolderDialogImpl"); });
    };
    const auto rows = [&] { return ui.window().findChild<QQuickItem*>("folderDialogListView"); };
    // Its Open button has no accessible name, so it is found by its text, and pressed as a player would.
    const auto press_open = [&] {
        const auto all = ui.window().findChildren<QQuickItem*>();
        auto* const open = *std::ranges::find_if(all, [](const QQuickItem* item) {
            return item->inherits("QQuickAbstractButton") && item->isVisible() &&
                   item->property("text").toString() == "Open";
        });
        // A disabled Open button would swallow the click and leave the test waiting for the dialog
        // to go. Instead the failure is recorded with the folder's name and the dialog is
        // dismissed, so that the later steps can still run.
        if (!open->isEnabled()) {
            ADD_FAILURE() << "Open is grey in "
                          << own_dialog()->property("currentFolder").toUrl().toLocalFile().toStdString();
            QMetaObject::invokeMethod(own_dialog(), "reject");
            return;
        }
        ui.click(*open);
        // The next open_at() must not find the list of the dialog that is just closing.
        ui.wait_until_gone("folderDialogListView");
    };
    // Where the system would have opened it, once the folder's rows, or its want of them, are shown.
    const auto open_at = [&](const QString& sub = {}, const QString& first_row = "alpha") {
        ui.click("Select folder");
        own_dialog()->setProperty("currentFolder", QUrl::fromLocalFile(shown(sub)));
        // An empty first_row means that the folder has no rows, and only the row count can show
        // that it has been read.
        if (first_row.isEmpty())
            test::wait_until([&] { return rows()->property("count").toInt() == 0; });
        else
            ui.wait_for(first_row);
        // The current index of -1 means that no row is picked, which each case below relies on as
        // its starting point.
        EXPECT_EQ(rows()->property("currentIndex").toInt(), -1);
    };
    const auto last = [&] { return ui.evaluate("log[log.length - 1]").toString(); };

    open_at();
    ui.screenshot("picker-nothing-picked");
    press_open();
    EXPECT_EQ(last(), shown());

    open_at();
    ui.double_click("pickme");
    ui.wait_for("inner");
    // Entering a folder must clear the pick that the double click made on its row.
    EXPECT_EQ(rows()->property("currentIndex").toInt(), -1);
    press_open();
    EXPECT_EQ(last(), shown("pickme"));

    open_at();
    // Gives the same path as entering the folder did, but this time by way of a picked row while
    // the root is still shown.
    ui.click("pickme");
    ui.screenshot("picker-row-picked");
    press_open();
    EXPECT_EQ(last(), shown("pickme"));

    open_at();
    // The first row is the one a dialog would be likeliest to pick by itself, so picking it by
    // hand must give a different answer from picking nothing.
    ui.click("alpha");
    press_open();
    EXPECT_EQ(last(), shown("alpha"));

    // A press on the list's blank space below its rows picks no row.
    open_at();
    const auto blank = rows()->mapToScene({rows()->width() / 2, rows()->height() - 4}).toPoint();
    // There is no named item at this spot, so the click is sent to a point in the window, in the
    // middle of the list's width and 4 above its lower edge.
    QTest::mouseClick(&ui.window(), Qt::LeftButton, {}, blank);
    ui.settle();
    EXPECT_EQ(rows()->property("currentIndex").toInt(), -1);
    press_open();
    EXPECT_EQ(last(), shown());

    // An empty folder, as a player who has just made one finds it: opened there, or entered.
    open_at("pickme/inner", {});
    ui.screenshot("picker-empty-folder");
    press_open();
    EXPECT_EQ(last(), shown("pickme/inner"));

    open_at("pickme", "inner");
    // Picks other before entering inner, so that a pick left over from the parent folder would
    // give the wrong path. The empty folder has no row to replace it with.
    ui.click("other");
    ui.double_click("inner");
    test::wait_until([&] { return rows()->property("count").toInt() == 0; });
    press_open();
    EXPECT_EQ(last(), shown("pickme/inner"));
}

} // namespace
} // namespace zorv::gui
