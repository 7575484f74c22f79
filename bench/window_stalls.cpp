// Measures how long the window's thread is held at most while the console opens, follows and filters a log of
// 500,000 lines, and while an update downloads 4,000 files. Fails above 50 ms.

#include "app/ops/item_changes.h"
#include "gui/console/console_model.h"
#include "support/gui/test_app.h"
#include "support/gui/test_window.h"

#include <QEventLoop>
#include <QTimer>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto longest_allowed = 50ms;

/// Beats whenever the window's thread is free, and keeps the longest pause between two beats.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        timer_.start();
    }

    std::chrono::milliseconds longest() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
    }

private:
    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

/// Runs the event loop until `condition` holds, without the pauses of a test's waiting.
void run_until(const std::function<bool()>& condition, std::chrono::seconds patience = 300s) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(patience, &loop, [&] {
        ADD_FAILURE() << "Gave up waiting";
        loop.quit();
    });
    if (!condition())
        loop.exec();
}

void run_for(std::chrono::milliseconds span) {
    const auto end = Clock::now() + span;
    run_until([&] { return Clock::now() >= end; });
}

void report(std::string_view work, std::chrono::milliseconds longest) {
    fmt::print("{}: the window's thread was held {} ms at most (at most {} ms){}\n",
               work,
               longest.count(),
               longest_allowed.count(),
               longest > longest_allowed ? " MISSED" : "");
    EXPECT_LE(longest, longest_allowed);
}

TEST(WindowStalls, OpeningFollowingAndFilteringAHugeLog) {
    gui::ConsoleModel lines;
    test::TestWindow ui;
    ui.expose("log", &lines);
    ui.show("Console { anchors.fill: parent; lines: log }");
    ui.wait_for("No output available");

    std::string text;
    for (int line = 0; line < 500'000; ++line)
        text +=
            fmt::format("[12:00:{:02}] [main/{}]: line {}\n", line % 60, line % 7 ? "INFO" : "WARN", line);
    const auto set = [&](const std::string& shown) {
        lines.set_text(std::make_shared<const std::string>(shown));
    };

    int indexings = 0;
    QObject::connect(&lines, &gui::ConsoleModel::indexed, [&] { ++indexings; });
    const auto indexed = [&](const std::function<void()>& change) {
        const int before = indexings;
        change();
        run_until([&] { return indexings > before; });
    };

    const Heartbeat heartbeat;
    indexed([&] { set(text); });
    run_for(200ms);
    for (int more = 0; more < 20; ++more) {
        text += fmt::format("[12:01:00] [main/ERROR]: later {}\n", more);
        indexed([&] { set(text); });
    }
    for (const auto filter : {gui::ConsoleModel::Error, gui::ConsoleModel::Warning, gui::ConsoleModel::All})
        indexed([&] { lines.set_filter(filter); });
    EXPECT_EQ(lines.rowCount(), 500'021);
    run_for(200ms);
    report("a log of 500,000 lines", heartbeat.longest());
}

TEST(WindowStalls, DownloadingFourThousandFiles) {
    test::TestApp app;
    test::StandInMojang::Assets assets;
    for (int file = 0; file < 4'000; ++file)
        assets.emplace(fmt::format("minecraft/sounds/{}/{}.ogg", file % 40, file),
                       fmt::format("sound {}", file));
    auto metadata = app.mojang.new_metadata();
    metadata.set("assetIndex", app.mojang.serve_assets(assets));
    app.mojang.publish(test::StandInMojang::new_version, metadata);
    app.write_config(R"({"instances": {"big": {"type": "client", "version": "9.1"}}})");
    app.open();

    const Heartbeat heartbeat;
    bool ended = false;
    QObject receiver;
    app.backend().run(app::UpdateInstance{"big"}, &receiver, [&](const auto& outcome) {
        EXPECT_FALSE(outcome.error.has_value());
        ended = true;
    });
    run_until([&] { return ended; });
    run_for(200ms);
    report("downloading 4,000 files", heartbeat.longest());
}

} // namespace
} // namespace zorv
