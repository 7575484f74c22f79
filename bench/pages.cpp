// Drives the real window through the three pages that hold the most, and fails if any of them holds the
// window's thread for 50 ms or more: a keystroke in the versions search over a catalogue of real size,
// opening the home page of a large library, and opening the content tab of an instance with many packages.

#include "base/error.h"
#include "gui/state/route.h"
#include "support/gui/test_app.h"
#include "support/pkg/stand_in_repository.h"

#include <QElapsedTimer>
#include <QTimer>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace zorv {
namespace {

constexpr double longest_hold_ms = 50;
constexpr int game_versions = 900;
constexpr int instances = 200;
constexpr int packages = 500;

/// Counts the longest time between two turns of the event loop: for so long, nothing the player did was
/// handled. Rendering is on this thread too, since the window is drawn in software.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
        timer_.start();
        restart();
    }

    void restart() {
        longest_ = 0;
        last_.start();
    }

    double longest_ms() {
        beat();
        return static_cast<double>(longest_) / 1e6;
    }

private:
    void beat() {
        longest_ = std::max(longest_, last_.nsecsElapsed());
        last_.restart();
    }

    QTimer timer_;
    QElapsedTimer last_;
    qint64 longest_ = 0;
};

bool report(std::string_view what, double milliseconds) {
    fmt::print("{}: {:.1f} ms (under {})\n", what, milliseconds, longest_hold_ms);
    return milliseconds < longest_hold_ms;
}

std::string game_version(int number) {
    return fmt::format("1.{}.{}", number / 30, number % 30);
}

class PagesBench : public testing::Test {
protected:
    PagesBench() {
        // The tests compile every QML file afresh; the program uses those compiled into it.
        qunsetenv("QML_DISABLE_DISK_CACHE");
        const auto metadata = ui.mojang.new_metadata();
        for (int number = 0; number < game_versions; ++number)
            ui.mojang.publish(game_version(number), metadata);

        std::string configured;
        for (int number = 0; number < packages; ++number) {
            const auto id = fmt::format("p{:03}", number);
            repository.add_declarative(id, R"({"meta": {"name": "Package )" + id.substr(1) + R"("}})");
            configured += R"(, "r:)" + id + '"';
        }
        std::string library =
            R"("big": {"type": "client", "version": "1.0.0", "packages": [)" + configured.substr(2) + "]}";
        for (int number = 1; number < instances; ++number)
            library += fmt::format(
                R"(, "i{:03}": {{"type": "client", "version": "{}"}})", number, game_version(number));
        ui.write_config(R"({"preferences": {"language": "american_english", "repositories": {"preferred": [
                               {"id": "r", "url": "https://packages.example"}]}},
                           "instances": {)" +
                        library + "}}");
        ui.open();
    }

    /// Handles events until `done`, and gives the longest hold since the last restart of the heartbeat. The
    /// looking is not counted, for it walks the whole window as no player does.
    double longest_hold_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{30};
        double longest = 0;
        while (true) {
            longest = std::max(longest, heartbeat.longest_ms());
            if (done())
                return longest;
            if (std::chrono::steady_clock::now() > deadline)
                throw Error{"The page never finished"};
            heartbeat.restart();
            // Draws a frame too, as the window would when one is due.
            ui.settle();
        }
    }

    test::TestApp ui;
    test::StandInRepository repository{ui.web};
    Heartbeat heartbeat;
};

TEST_F(PagesBench, EachPageLetsTheWindowBreathe) {
    ui.click("sidebar > Versions");
    ui.wait_for("version " + QString::fromStdString(game_version(game_versions - 1)));
    ui.click("Search versions...");

    // The worst of several keystrokes, each narrowing the catalogue further, then widening it again.
    double keystroke = 0;
    for (const auto* keys : {"1", ".", "2", "0", "-", "f"}) {
        heartbeat.restart();
        ui.type(keys);
        keystroke = std::max(keystroke, heartbeat.longest_ms());
    }
    heartbeat.restart();
    ui.press(Qt::Key_Backspace);
    keystroke = std::max(keystroke, heartbeat.longest_ms());
    ui.wait_for("version 1.21.20");

    heartbeat.restart();
    ui.click("sidebar > Home");
    const auto home = longest_hold_until([&] {
        const auto cards = ui.find_all("cards");
        return !cards.empty() && cards.front()->property("displayMarginEnd") == 0;
    });

    ui.front().navigate(gui::route::Instance{"big"});
    ui.wait_for("Worlds");
    heartbeat.restart();
    ui.click("Content");
    const auto content = longest_hold_until([&] { return ui.shows("content:r:p000 > Package 000"); });

    const auto versions_line =
        fmt::format("keystroke in the versions search, {} game versions", game_versions);
    EXPECT_TRUE(report(versions_line, keystroke));
    EXPECT_TRUE(report(fmt::format("opening the home page of {} instances", instances), home));
    EXPECT_TRUE(report(fmt::format("opening a content tab of {} packages", packages), content));
}

} // namespace
} // namespace zorv
