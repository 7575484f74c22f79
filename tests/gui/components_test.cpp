/*
 * Tests the QML components on their own, without the launcher around them. A test shows a snippet
 * of QML in a bare window, acts on it by mouse and keyboard, and reads the outcome from the focus,
 * from item geometry or from properties evaluated in the snippet. Much of it concerns dialogs:
 * what they keep from the page behind them, where the focus goes, and how they close.
 */
#include "gui/theme/appearance.h"
#include "support/gui/test_window.h"

#include <QDir>
#include <QQmlComponent>
#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

using test::TestWindow;

// A button that opens a dialog over itself. The dialog's request to close is only logged, so it
// stays open through Escape and Close, and a test can try both in a row; Cancel does close it. The
// log tells whether a click got through to the button behind.
const QString with_dialog = R"(
    property var log: []
    Button { text: "Behind"; tip: "Hidden tip"; onClicked: { log.push("behind"); dialog.active = true } }
    Loader { id: dialog; active: false; sourceComponent: Modal {
        title: "Question"
        onCloseRequested: log.push("close")
        buttons: [CancelButton { onClicked: dialog.active = false }, ModalButton { text: "Yes"; primary: true }]
    } }
)";

TEST(Module, EveryComponentCompiles) {
    TestWindow ui;
    const auto files = QDir{":/qml/Zorv"}.entryList({"*.qml"});
    // Without this, an empty folder would let the loop pass without having compiled anything.
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
        EXPECT_EQ(QQmlComponent(&ui.engine(), QUrl{"qrc:/qml/Zorv/" + file}).errorString(), "");
}

TEST(Modal, ShieldsThePageAndAsksToCloseOnlyByItsCloseButtonAndEscape) {
    TestWindow ui;
    ui.show(with_dialog);
    ui.click("Behind");
    ui.click("dialog");
    ui.hover("Behind");
    EXPECT_FALSE(ui.shows("tip"));
    ui.click("Behind");
    ui.click("Behind", Qt::RightButton);
    // The one entry is from the click that opened the dialog; the later clicks on the button and
    // the one on the dialog itself added none.
    EXPECT_EQ(ui.json("log"), R"(["behind"])");
    ui.press(Qt::Key_Escape);
    ui.click("Close");
    EXPECT_EQ(ui.json("log"), R"(["behind","close","close"])");
}

TEST(Modal, HoldsTheFocusAndGivesItBack) {
    TestWindow ui;
    ui.show(with_dialog);
    ui.click("Behind");
    EXPECT_EQ(ui.focused(), "Cancel");
    // Starting from Cancel, Tab goes round within the dialog and never reaches Behind.
    for (const auto* next : {"Yes", "Close", "Cancel", "Yes"}) {
        ui.press(Qt::Key_Tab);
        EXPECT_EQ(ui.focused().toStdString(), next);
    }
    ui.press(Qt::Key_Backtab);
    EXPECT_EQ(ui.focused(), "Cancel");
    ui.click("Cancel");
    EXPECT_EQ(ui.focused(), "Behind");
}

TEST(Modal, GivesTheFocusBackToTheMenuThatOpenedItWithItsMark) {
    TestWindow ui;
    ui.show(
        R"(ActionMenu { label: "New"; options: [{ value: "a", label: "Instance" }]; onChosen: dialog.active = true }
               Loader { id: dialog; active: false; sourceComponent: Modal { onCloseRequested: dialog.active = false } })");
    // Qt sets visualFocus for focus gained by keyboard. The menu is opened by mouse first and by
    // keys afterwards, and its mark has to come back as it was each time.
    const auto marked = [&] { return ui.window().activeFocusItem()->property("visualFocus").toBool(); };
    ui.click("New");
    ui.click("Instance");
    ui.click("Close");
    EXPECT_EQ(ui.focused(), "New");
    EXPECT_FALSE(marked());

    ui.press(Qt::Key_Return);
    ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Return);
    ASSERT_TRUE(ui.shows("dialog"));
    ui.press(Qt::Key_Escape);
    EXPECT_EQ(ui.focused(), "New");
    EXPECT_TRUE(marked());
}

TEST(Modal, StartsInItsFirstFieldAndStillHearsEscapeAfterTheFieldHasLetGoOfTheFocus) {
    TestWindow ui;
    ui.show(R"(Modal {
        onCloseRequested: visible = false
        buttons: ModalButton { text: "Save" }
        TextField { placeholderText: "Name" } })");
    EXPECT_EQ(ui.focused(), "Name");
    ui.press(Qt::Key_Escape);
    // The first Escape only takes the focus out of the field and on to a button; the second one
    // closes the dialog.
    EXPECT_TRUE(ui.shows("dialog"));
    EXPECT_EQ(ui.focused(), "Save");
    EXPECT_TRUE(ui.window().activeFocusItem()->property("visualFocus").toBool());
    ui.press(Qt::Key_Escape);
    EXPECT_FALSE(ui.shows("dialog"));
}

TEST(Modal, TheOneOpenedLastIsOnTopWhereverItIsDeclared) {
    TestWindow ui;
    // QML draws later siblings above earlier ones. The second dialog is declared first, so without
    // further care it would open underneath the other.
    ui.show(R"(Modal { id: second; title: "Second"; visible: false; onCloseRequested: visible = false }
               Loader { id: first; anchors.fill: parent; sourceComponent: Modal {
                   onCloseRequested: first.active = false
                   Button { anchors.centerIn: parent; text: "More"; onClicked: second.visible = true } } })");
    ui.click("More");
    ui.click("Second > Close");
    EXPECT_EQ(ui.focused(), "More");
    ui.press(Qt::Key_Escape);
    EXPECT_FALSE(ui.shows("dialog"));
}

TEST(Modal, ShrinksToFitAZoomedWindow) {
    TestWindow ui;
    ui.show("Modal { dialogWidth: 1100; dialogHeight: 750 }");
    // At this zoom the dialog would be 1925 by 1312.5, more than the window's 1400 by 900, so it
    // has to shrink.
    ui.engine().appearance().set_zoom(1.75);
    const auto& dialog = ui.find("dialog");
    EXPECT_TRUE(QRectF(0, 0, 1400, 900).contains(dialog.mapRectToScene(dialog.boundingRect())));
}

TEST(Tip, FollowsThePointerFlipsAtTheEdgesAndNeverOutlivesItsItem) {
    TestWindow ui;
    ui.show(
        R"(Item { width: 200; height: 200; Tip { text: "Outer" } Item { width: 50; height: 50; Tip { text: "Inner" } } }
               Loader { id: corner; x: 1200; y: 800; sourceComponent: Item { width: 200; height: 100; Tip { text: "Corner" } } })");
    // This point lies in both items, and the inner one's tip wins; the next point lies in the
    // outer one alone.
    ui.hover(QPoint{10, 10});
    EXPECT_TRUE(ui.shows("tip > Inner"));
    ui.hover(QPoint{100, 100});
    EXPECT_TRUE(ui.shows("tip > Outer"));
    const auto& tip = ui.find("tip");
    EXPECT_EQ(tip.position(), QPointF(114, 114));

    ui.hover(QPoint{1300, 850});
    // Near the corner the tip flips to the other side of the pointer: its lower right corner is 14
    // pixels up and left of it, where its upper left corner was 14 pixels down and right before.
    EXPECT_EQ(tip.position() + QPointF(tip.width(), tip.height()), QPointF(1286, 836));
    ui.evaluate("corner.active = false");
    EXPECT_FALSE(ui.shows("tip"));
}

TEST(Pager, ShowsOnlyThePagesThatThereAre) {
    TestWindow ui;
    ui.show("Pager { id: pager; page: 0; pageCount: 2 }");
    // Two buttons of 32 pixels with one gap between them, so no room is kept for pages that do not
    // exist.
    EXPECT_EQ(ui.evaluate("pager.width").toDouble(), ui.evaluate("2 * 32 + Theme.gap").toDouble());
    EXPECT_TRUE(ui.shows("Page 2"));
    EXPECT_FALSE(ui.shows("Page 3"));
}

TEST(ScrollArea, ScrollsByWheelAndFollowsTheFocus) {
    TestWindow ui;
    ui.show(R"(ScrollArea { id: area; objectName: "area"; width: 200; height: 100; spacing: 0
                            Repeater { model: 10; Button { text: "Button " + index } } })");
    ui.scroll("area", 1);
    EXPECT_EQ(ui.json("area.contentY"), "90");
    ui.scroll("area", -5);
    // Five steps back from 90 would go far above the top, so the position stops at 0.
    EXPECT_EQ(ui.json("area.contentY"), "0");
    ui.press(Qt::Key_Backtab);
    // Going backwards from the start wraps to the last button. Ten buttons of 32 pixels make 320,
    // less the visible 100 leaves 220, the very end.
    EXPECT_EQ(ui.json("area.contentY"), "220");
}

} // namespace
} // namespace zorv::gui
