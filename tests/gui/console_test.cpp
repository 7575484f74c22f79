/*
 * Feeds text to a console's line model, sets filters and moves the selection, then compares the
 * rows, the clipboard and the scroll position that result. The model signals `indexed` when a
 * change has reached its rows, so the fixture's helpers arm a spy, make the change, wait and then
 * read. The window tests give the same model to a `Console` item and wait for what it shows
 * instead. Texts and selections build on one another within a test, so the order of the steps
 * matters.
 */
#include "gui/console/console_model.h"
#include "support/gui/test_window.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

namespace zorv::gui {
namespace {

using test::wait_until;

class ConsoleTest : public testing::Test {
protected:
    /// The rows once `change` has been indexed, with their three pieces joined by "|".
    QStringList rows_after(const std::function<void()>& change) {
        // The spy is connected before the change, so a signal sent during the call itself counts
        // too. Connected afterwards, it could miss the signal and the wait would not be met.
        const QSignalSpy indexed{&lines, &ConsoleModel::indexed};
        change();
        wait_until([&] { return !indexed.isEmpty(); });
        QStringList rows;
        for (int row = 0; row < lines.rowCount(); ++row) {
            const auto piece = [&](int role) { return lines.index(row).data(role).toString(); };
            rows.append(piece(ConsoleModel::Before) + '|' + piece(ConsoleModel::Keyword) + '|' +
                        piece(ConsoleModel::After));
        }
        return rows;
    }

    void set(std::string text) { lines.set_text(std::make_shared<const std::string>(std::move(text))); }
    QStringList rows_of(const std::string& text) {
        return rows_after([&] { set(text); });
    }
    QStringList rows_under(ConsoleModel::Filter filter) {
        return rows_after([&] { lines.set_filter(filter); });
    }

    // The test windows use this model by address. They are locals of a test's body, so they are
    // gone before the fixture destroys it.
    ConsoleModel lines;
};

TEST_F(ConsoleTest, FiltersByTheStartOfALineAndHighlightsAnywhere) {
    const std::string late(32, '.');
    // Filter and highlight judge a line separately. "[err]" puts its line under Error though
    // nothing in it is highlighted, while ERROR after 32 dots is highlighted but its line passes
    // none of the three filters. The "\r" is dropped, the stray byte reads as U+FFFD, and the
    // final newline opens an empty fifth row.
    EXPECT_EQ(
        rows_of("[err] a\r\n[INFO] WARN b\n" + late + "ERROR\ninfo \xff\n"),
        (QStringList{"[err] a||", "[INFO] |WARN| b", (late + "|ERROR|").c_str(), "info \ufffd||", "||"}));
    EXPECT_EQ(rows_under(ConsoleModel::Error), QStringList{"[err] a||"});
    EXPECT_EQ(rows_under(ConsoleModel::Warning), QStringList{"[INFO] |WARN| b"});
    EXPECT_EQ(rows_under(ConsoleModel::Info), QStringList{"info \ufffd||"});
}

TEST_F(ConsoleTest, GrowingOutputCompletesItsLastLineWithoutAReset) {
    const QAbstractItemModelTester tester{&lines, QAbstractItemModelTester::FailureReportingMode::Warning};
    rows_under(ConsoleModel::Info);
    rows_of("info a\nin");
    // Connected after the first text, so that a reset caused by that one is not counted.
    const QSignalSpy resets{&lines, &ConsoleModel::modelReset};
    EXPECT_EQ(rows_of("info a\ninfo b\ninfo"), (QStringList{"info a||", "info b||", "info||"}));
    EXPECT_TRUE(resets.isEmpty());
    // The unfinished "info" had a row of its own. Completed to "info error" it is no longer an
    // info line, so that row has to go and two are left.
    EXPECT_EQ(rows_of("info a\ninfo b\ninfo error"), (QStringList{"info a||", "info b||"}));
    EXPECT_EQ(rows_of("info other"), QStringList{"info other||"});
}

// A game's output is added to, not copied: the rows grow by the new lines, a line may begin in one block of
// the text and end past it, and a look taken earlier still reads what it held.
TEST_F(ConsoleTest, FollowsAGrowingTextByItsNewLinesOnly) {
    const QAbstractItemModelTester tester{&lines, QAbstractItemModelTester::FailureReportingMode::Warning};
    app::GrowingText output;
    const auto add = [&](std::string more) {
        return rows_after([&] {
            output.append(std::make_shared<const std::string>(std::move(more)));
            lines.set_text(output.text());
        });
    };
    EXPECT_EQ(add("info a\nin"), (QStringList{"info a||", "in||"}));
    const auto earlier = output.text();
    const QSignalSpy resets{&lines, &ConsoleModel::modelReset};

    // Finishes the line that "in" began, so it starts in one appended piece and ends in the next.
    // Its row shows the first 1024 characters: 2 from "in" and 1022 from here.
    const std::string long_line = "fo " + std::string(std::size_t{5} << 20, 'x');
    const auto rows = add(long_line + "\ninfo c");
    EXPECT_EQ(rows,
              (QStringList{"info a||", ("in" + long_line).substr(0, 1024).append("||").c_str(), "info c||"}));
    EXPECT_EQ(add("\n"), (QStringList{rows[0], rows[1], rows[2], "||"}));
    // The whole line is longer than its row but still bounded: 65,538 characters of 5,242,885.
    EXPECT_EQ(lines.wholeLine(1).size(), 64 * 1024 + 2);

    // A large piece that follows a whole line is kept as it came, and the line that it leaves unfinished
    // moves on with what completes it.
    add(std::string(std::size_t{3} << 20, 'y') + "\ninfo d");
    const auto later = add(" e\n");
    // The rows are "info a", the x line, "info c", the y line that filled the empty row, "info d
    // e" and a new empty row. It is an ASSERT because the next checks index into the list.
    ASSERT_EQ(later.size(), 6);
    EXPECT_EQ(later[4], "info d e||");
    EXPECT_EQ(later[5], "||");
    EXPECT_EQ(lines.wholeLine(3).size(), 64 * 1024 + 2);
    EXPECT_TRUE(resets.isEmpty());

    // "info a" and its newline take 7 bytes, so the second line starts at 7. The earlier look
    // still ends after "in", while the current text gives that line uncut.
    EXPECT_EQ(earlier.line_from(0), "info a");
    EXPECT_EQ(earlier.line_from(7), "in");
    EXPECT_EQ(output.text().line_from(7).size(), 2 + long_line.size());
}

TEST_F(ConsoleTest, FollowsAHugeLogUntilTheReaderScrollsAway) {
    test::TestWindow ui;
    ui.expose("log", &lines);
    ui.show("Console { anchors.fill: parent; lines: log }");
    ui.wait_for("No output available");

    std::string text;
    for (int line = 0; line < 500'000; ++line)
        text += "line " + std::to_string(line) + '\n';
    set(text);
    ui.wait_for("line 499999");
    // Items exist for the rows near the visible part, not for all 500,001.
    EXPECT_LT(ui.names().size(), 100);
    set(text += std::string(200, '\n') + "later");
    // The 200 newlines push "later" well below what was on show, so it appears when the view has
    // moved along with the end.
    ui.wait_for("later");

    ui.scroll("consoleLines", -10);
    const auto position = ui.property("consoleLines", "contentY");
    set(text += "\nlatest");
    // The text now holds 500,000 + 200 + 1 newlines, and there is one row more than that.
    wait_until([&] { return lines.rowCount() == 500'202; });
    // The row count can be right before the view has reacted, so a late jump would go unseen
    // without this pause.
    ui.settle();
    EXPECT_EQ(ui.property("consoleLines", "contentY"), position);

    ui.click("levelFilter");
    ui.click("Errors");
    wait_until([&] { return lines.rowCount() == 0; });
    ui.click("levelFilter");
    ui.click("All Messages");
    ui.wait_for("latest");
}

TEST_F(ConsoleTest, ScrollsFromTheKeyboardWithAMarkOnTheOutput) {
    test::TestWindow ui;
    ui.expose("log", &lines);
    ui.show("Console { anchors.fill: parent; lines: log }");
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(line) + '\n';
    set(text);
    ui.wait_for("line 999");
    auto& output = ui.find("consoleLines");
    while (ui.window().activeFocusItem() != &output)
        ui.press(Qt::Key_Tab);
    // QML adds a generated ending to the class name of a type, so the ring is found by how the
    // name begins.
    EXPECT_TRUE(std::ranges::any_of(output.childItems(), [](const QQuickItem* child) {
        return QString{child->metaObject()->className()}.startsWith("FocusRing") && child->isVisible();
    }));

    const auto bottom = output.property("contentY").toReal();
    ui.press(Qt::Key_Up);
    EXPECT_LT(output.property("contentY").toReal(), bottom);
    ui.press(Qt::Key_Home);
    ui.wait_for("line 0");
    ui.press(Qt::Key_End);
    ui.wait_for("line 999");
    EXPECT_EQ(output.property("contentY").toReal(), bottom);
}

TEST_F(ConsoleTest, SelectsFromAnAnchorToTheCurrentRowAndForgetsItWhenTheRowsChange) {
    rows_of("a\nb\nc\nd\ne");
    const auto selection = [&] {
        return std::tuple{lines.selection_first(), lines.selection_last(), lines.current_row()};
    };
    struct Case {
        std::function<void()> act;
        std::tuple<int, int, int> selected;
    };
    // Each case starts from the selection that the one before it left, so their order counts.
    // Extending keeps the anchor: from row 1, select(3, true) covers 1 to 3, and moving back by 3
    // makes row 0 current and covers 0 to 1. Moving by 9 stops at the last row, 4.
    const Case cases[] = {
        {[&] { lines.select(1); }, {1, 1, 1}},
        {[&] { lines.select(3, true); }, {1, 3, 3}},
        {[&] { lines.move(-3, true); }, {0, 1, 0}},
        {[&] { lines.move(9); }, {4, 4, 4}},
        {[&] { lines.select(7); }, {4, 4, 4}},
        {[&] { lines.clearSelection(); }, {-1, -1, -1}},
        // With no current row, the first key starts at the edge of the view that it moves away from.
        {[&] { EXPECT_TRUE(lines.moveByKey(Qt::Key_Up, true, 1, 3)); }, {2, 3, 2}},
        {[&] { EXPECT_TRUE(lines.moveByKey(Qt::Key_PageDown, false, 1, 3)); }, {4, 4, 4}},
        {[&] { EXPECT_FALSE(lines.moveByKey(Qt::Key_A, false, 1, 3)); }, {4, 4, 4}},
        {[&] { lines.selectAll(); }, {0, 4, 4}},
    };
    for (const auto& [act, selected] : cases) {
        act();
        EXPECT_EQ(selection(), selected);
    }

    // Growing text keeps the selection without taking in the new row 5. A new filter renumbers the
    // rows, so the old indices would stand for other lines and are dropped.
    rows_of("a\nb\nc\nd\ne\nf");
    EXPECT_EQ(selection(), (std::tuple{0, 4, 4}));
    rows_under(ConsoleModel::Error);
    EXPECT_EQ(selection(), (std::tuple{-1, -1, -1}));
}

TEST_F(ConsoleTest, OpensALineWholeAndCopiesLinesAsTheyAreByMouseAndKeyboard) {
    test::TestWindow ui;
    ui.expose("log", &lines);
    ui.show("Console { width: 500; height: 400; lines: log }");
    // The leading tab has to survive a copy; the two spaces that follow the trace in the log are
    // not copied.
    const std::string trace = "\tat org.example.Deep." + std::string(300, 'x') + "(Deep.java:1)";
    set("[ERR] Crash\n" + trace + "  \nlast");
    ui.wait_for("last");
    const auto clipboard_becomes = [&](const std::string& text) {
        wait_until([&] { return QGuiApplication::clipboard()->text() == QString::fromStdString(text); },
                   [&] { return "the clipboard to hold " + QString::fromStdString(text); });
    };

    ui.double_click("consoleLines > [ERR] Crash");
    EXPECT_EQ(ui.property("wholeLine", "text"), "[ERR] Crash");
    ui.press(Qt::Key_Down);
    EXPECT_EQ(ui.property("wholeLine", "text").toString().toStdString(), trace);
    ui.screenshot("console-line");
    ui.click("Copy line");
    clipboard_becomes(trace);
    ui.press(Qt::Key_Escape);
    ui.wait_until_gone("lineViewer");

    ui.click("consoleLines > last");
    ui.press(Qt::Key_Up, Qt::ShiftModifier);
    ui.press(Qt::Key_C, Qt::ControlModifier);
    // The selection was extended upwards from "last", but the lines are copied in the order of the
    // log.
    clipboard_becomes(trace + "\nlast");
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.click("Copy lines");
    clipboard_becomes("[ERR] Crash\n" + trace + "\nlast");
    ui.press(Qt::Key_Escape);
    EXPECT_FALSE(ui.find("Copy lines").isEnabled());
    ui.press(Qt::Key_Return);
    EXPECT_EQ(ui.property("wholeLine", "text"), "last");

    ui.click("levelFilter");
    ui.click("Errors");
    ui.wait_until_gone("lineViewer");
    // This takes the rows that pass the filter, not the whole log.
    ui.click("Copy all");
    clipboard_becomes("[ERR] Crash");
}

TEST_F(ConsoleTest, SendsALineAndReportsTheChosenLog) {
    test::TestWindow ui;
    ui.expose("log", &lines);
    // Both signals push to one array, so its JSON shows their order as well as the newline added
    // to the line that was typed.
    ui.show(R"(property var sent: []
               Console { anchors.fill: parent; lines: log; acceptsInput: true; logNames: ["old.log"]
                         onInputSubmitted: line => sent.push(line); onLogChosen: name => sent.push(name) })");
    ui.fill("consoleInput", "stop");
    ui.press(Qt::Key_Return);
    ui.click("Current Output");
    ui.click("old.log");
    EXPECT_EQ(ui.json("sent"), R"(["stop\n","old.log"])");
    EXPECT_EQ(ui.property("consoleInput", "text"), "");
}

} // namespace
} // namespace zorv::gui
