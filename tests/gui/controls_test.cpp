/*
 * Checks how a list of plugin controls is drawn and how edits to it reach the settings. Controls
 * and starting settings arrive as JSON, the model holds both, and a QML ControlList bound to the
 * model is worked through the window. The outcome is read back from the model as JSON text, so key
 * order and number format count as well as values.
 */
#include "gui/controls/controls_model.h"
#include "support/gui/test_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

class ControlsTest : public testing::Test {
protected:
    void set_controls(std::string_view controls) {
        model.set_controls(json::read_text<std::vector<plugin::Control>>(controls), Side::Client);
    }

    void show(std::string_view controls, std::string_view initial_settings) {
        set_controls(controls);
        model.set_settings(json::parse(initial_settings));
        // The QML refers to plugins by name, so the model has to be exposed before the component
        // is built.
        ui.expose("plugins", &model);
        ui.show("ControlList { anchors.fill: parent; controls: plugins }");
    }

    std::string settings() const { return json::to_text(model.settings()); }

    // Members are destroyed in reverse order, so the window that uses the model goes before the
    // model does.
    ControlsModel model;
    test::TestWindow ui;
};

TEST_F(ControlsTest, ShowingWritesNothingAndTypingStoresUnderTheControlsOwnPath) {
    show(R"([["a.b.c", "Unset", ["string"]], ["empty", "Empty", ["string"]], ["on", "On", ["boolean"]],
             {"id": "x", "name": "Server only", "schema": ["boolean"], "side": "server"}])",
         R"({"empty":"","a":{"keep":1,"b":7}})");
    EXPECT_EQ(settings(), R"({"empty":"","a":{"keep":1,"b":7}})");
    EXPECT_FALSE(ui.shows("Server only"));

    // The 7 stored at a.b is no object, so writing a.b.c replaces it with {"c":"hi"} and leaves
    // keep beside it alone.
    ui.fill("Unset", "hi");
    ui.click("On");
    EXPECT_EQ(settings(), R"({"empty":"","a":{"keep":1,"b":{"c":"hi"}},"on":true})");
    // Emptied text is stored as null, and that null outlives the control once another list takes
    // its place.
    ui.fill("Unset", "");

    set_controls(R"([["other", "Other", ["string"]]])");
    ui.fill("Other", "x");
    EXPECT_EQ(settings(), R"({"empty":"","a":{"keep":1,"b":{"c":null}},"on":true,"other":"x"})");
}

TEST_F(ControlsTest, AChoiceShowsTheIdAndStoresTheName) {
    show(R"([["one", "One", ["choice", [["x", "stored x"], [null, "nameless"]]]],
             ["many", "Many", ["choice", [["a", "A"], ["b", "B"]], true, true]],
             ["bad", "Bad", ["choice", []]]])",
         R"({"many":["A",3],"bad":[]})");
    EXPECT_TRUE(ui.shows("One > null"));
    EXPECT_TRUE(ui.shows("Value error"));
    EXPECT_FALSE(ui.shows("Bad"));
    ui.click("x");
    // Of ["A",3] only A counts, since 3 names no option; choosing b then writes A and B and drops
    // the 3.
    ui.click("1 selected");
    ui.click("b");
    EXPECT_EQ(settings(), R"({"many":["A","B"],"bad":[],"one":"stored x"})");
}

TEST_F(ControlsTest, ASliderKeepsToItsStepAndBounds) {
    const std::tuple<std::string, double, std::string> cases[] = {
        {"0, 10, 1", 3.7, "4.0"},
        {"0, 1, 0.1", 0.31, "0.3"},
        {"1, 9, 5", 9, "9.0"},
        {"1, 9, 5", 1, "1.0"},
        {"2, 4, 0", 2.5, "2.5"},
        {"5, 5, 1", 5, "5.0"},
    };
    // With 1, 9, 5 the steps fall on 1, 6 and 11, yet the upper bound 9 can still be stored. A
    // step of 0 leaves 2.5 as it is.
    for (const auto& [schema, position, stored] : cases) {
        show(R"([["n", "N", ["number", )" + schema + "]]]", "{}");
        model.slide(0, position);
        EXPECT_EQ(settings(), R"({"n":)" + stored + "}") << schema;
    }
    show(R"([["n", "N", ["number", 10, 20, 1]]])", "{}");
    ui.click("N");
    ui.press(Qt::Key_Right);
    // One step of 1 above 15, the middle of the range from 10 to 20.
    EXPECT_EQ(settings(), R"({"n":16.0})");
}

TEST_F(ControlsTest, OtherKindsCopyOrSayThatTheyAreNotSupported) {
    show(
        R"([["c", "C", ["copy_button", "secret"]], ["k", "K", ["keybind"]], ["n", "N", ["number", null, 5, 1]]])",
        "{}");
    ui.click("Click to copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "secret");
    EXPECT_EQ(ui.find_all("Not supported yet").size(), 2);
    EXPECT_EQ(settings(), "{}");
}

} // namespace
} // namespace zorv::gui
