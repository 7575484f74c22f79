/*
 * Checks what a move between pages does to the history, the open dialog and the selection. The
 * rules for dialog and selection are tried on a bare `FrontState`, the rest in a window, with
 * clicks, keys and routes set directly.
 */
#include "support/gui/test_app.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

using test::TestApp;

TEST(Navigation, GoesBackAndForwardAndANewRouteEndsTheForwardHistory) {
    TestApp ui;
    ui.open();
    EXPECT_FALSE(ui.find("Back").isEnabled());

    ui.click("sidebar > Versions");
    ui.click("sidebar > Packages");
    ui.click("header > Back");
    EXPECT_EQ(ui.front().route(), Route{route::Versions{}});
    ui.click("header > Forward");
    EXPECT_EQ(ui.front().route(), Route{route::PackageBrowse{}});

    // Two steps back lead from Packages over Versions to Home. Choosing Packages there drops both
    // from the forward history, so the next Back leads to Home and not to Versions.
    ui.click("header > Back");
    ui.click("header > Back");
    ui.click("sidebar > Packages");
    EXPECT_FALSE(ui.find("Forward").isEnabled());
    ui.click("header > Back");
    EXPECT_EQ(ui.front().route(), Route{route::Home{}});
    ui.screenshot("frame");

    // Alt with an arrow key has to walk the same history as the header's buttons.
    ui.press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(ui.front().route(), Route{route::PackageBrowse{}});
    ui.press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(ui.front().route(), Route{route::Home{}});
}

TEST(Navigation, ClosesTheDialogAndForgetsTheSelectionOnlyWhenThePageChanges) {
    FrontState front{false};
    front.navigate(route::Instance{"a"});
    front.set_page_state(app::ItemInfo{.id = "a"});
    front.set_modal(modal::Migrate{});

    // The same route again closes the dialog but keeps the selection; only another instance clears
    // it.
    front.navigate(route::Instance{"a"});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(front.modal()));
    EXPECT_TRUE(std::holds_alternative<app::ItemInfo>(front.page_state()));

    front.navigate(route::Instance{"b"});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(front.page_state()));
}

TEST(Navigation, EveryPageAndDialogOpensAndClosesWithoutAWarning) {
    TestApp ui;
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.open();
    const auto package = PkgRequest::parse("modrinth:lantern");

    for (const auto& route : std::vector<Route>{route::Versions{},
                                                route::PackageBrowse{{{{"9.1"}}}},
                                                route::PackageView{package},
                                                route::Instance{"sky"}}) {
        ui.front().navigate(route);
        ui.settle();
        // The item is null if the page could not be built.
        EXPECT_TRUE(ui.property("page", "item").value<QObject*>());
    }
    for (const auto& modal : std::vector<ModalKind>{modal::Config{{"sky"}},
                                                    modal::Settings{},
                                                    modal::Transfer{"sky"},
                                                    modal::Migrate{},
                                                    modal::InstallPackage{package}}) {
        // Set directly, without the buttons that lead there; the page beneath is still that of
        // `sky`, the last route above.
        ui.front().set_modal(modal);
        ui.wait_for("dialog");
        ui.press(Qt::Key_Escape);
        ui.wait_until_gone("dialog");
    }
}

} // namespace
} // namespace zorv::gui
