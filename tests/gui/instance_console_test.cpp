#include "gui/instance/instance_console_model.h"

#include "base/files.h"
#include "common/output.h"
#include "launcher/instances/running.h"
#include "platform/file.h"
#include "support/gui/test_app.h"
#include "support/platform/resident_peak.h"

#include <gtest/gtest.h>

#include <string>

namespace zorv::gui {
namespace {

// A game that writes fast for long is held once, by the back end, whose text the console's rows are a look
// at: the memory that it costs stays about one copy of what the game wrote.
TEST(InstanceConsole, HoldsTheOutputOfAGameThatWritesManyLinesOnce) {
    test::TestApp ui;
    ui.write_config(R"({"instances": {"sky": {"type": "client", "version": "9.1"}}})");
    ui.start();
    // This process stands in for the game, which the launcher follows as it does one that it started.
    NoOpOutput output;
    const launcher::RunningInstanceEntry game{.pid = platform::current_process_id(),
                                              .instance_id = "sky",
                                              .is_java = false,
                                              .stdout_file = "stdout_1"};
    const auto path = ui.paths().stdio / "stdout_1";
    write_file(path, "");
    platform::File file{path, platform::OpenMode::Append};
    launcher::register_running_instance(game, ui.paths(), output);
    ui.back().instances.refresh();
    auto follower = ui.back().instances.follow_output(game);
    auto& console = ui.make<InstanceConsoleModel>({{"instanceId", "sky"}});
    auto& lines = *console.lines();
    test::wait_until([&] { return lines.has_text(); });

    constexpr int pieces = 400;
    constexpr int piece_lines = 500;
    std::uint64_t written = 0;
    const test::ResidentPeak peak;
    for (int piece = 0; piece < pieces; ++piece) {
        std::string text;
        for (int line = 0; line < piece_lines; ++line)
            text += "[12:34:56] [Render thread/INFO]: line " + std::to_string(piece * piece_lines + line) +
                    " of a game that has much to say\n";
        file.write(text);
        follower(text, false);
        written += text.size();
        // A look for each few pieces, as a console that keeps up takes them.
        if (piece % 4 == 3)
            test::wait_until([&] { return lines.rowCount() == (piece + 1) * piece_lines + 1; });
    }
    test::wait_until([&] { return lines.rowCount() == pieces * piece_lines + 1; });
    EXPECT_EQ(lines.wholeLine(pieces * piece_lines - 1),
              QString{"[12:34:56] [Render thread/INFO]: line %1 of a game that has much to say"}.arg(
                  pieces * piece_lines - 1));

    std::stop_source stop;
    const auto held = ui.back().instances.await_output("sky", {}, stop.get_token());
    EXPECT_EQ(lines.text(), held.text);
    if (peak.in_force()) {
        EXPECT_LT(static_cast<double>(peak.most()), 1.5 * static_cast<double>(written))
            << "of " << written << " bytes written";
    }
}

} // namespace
} // namespace zorv::gui
