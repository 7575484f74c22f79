// Measures the launcher's window against an empty Qt Quick window of the same size, both drawn in software:
// the time from starting the program to its first frame, the memory once it is idle, and the processor time
// that it spends idle. The launcher opens on the sandbox's profile, with instances, plugins and an account.

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "furnishings.h"
#include "platform/console.h"
#include "platform/process.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace zorv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double highest_frame_ratio = 3;
constexpr double highest_memory_ratio = 2.5;
// An absolute share of one processor, not a ratio to the empty window: 0.01 over 5 s is 50 ms of
// processor time.
constexpr double highest_idle_load = 0.01;
// Odd, so that the median is a true middle value.
constexpr int rounds = 5;
/// A window that has drawn nothing for this long has settled.
constexpr auto settling = 2s;
// Long enough for the coarse tick count: at 100 ticks a second, one tick in 5 s is a load of
// 0.002, a fifth of the limit.
constexpr auto idle_span = 5s;
// Granted twice in a run, once for the first frame and once more for settling.
constexpr auto patience = 60s;

// `idle_load` is a fraction of one processor, not a percentage, and `idle_frames` is printed but
// not judged.
struct Figures {
    double first_frame_ms = 0;
    double idle_mb = 0;
    double idle_load = 0;
    int idle_frames = 0;
};

/// The resident memory, in megabytes, and the processor time, in seconds, of a running process.
std::pair<double, double> usage_of(platform::ProcessId id) {
    const auto folder = fs::path{"/proc"} / std::to_string(id);
    double megabytes = 0;
    const auto status = read_file(folder / "status");
    // The kernel gives this line in kB, so "VmRSS: 204800 kB" becomes 200. `strtod` skips the
    // blanks before the number and stops at the unit.
    for (const auto line : split(status, "\n"))
        if (line.starts_with("VmRSS:"))
            megabytes = std::strtod(std::string{line.substr(6)}.c_str(), nullptr) / 1024;
    // The name in brackets may hold blanks; the fields after it may not.
    const auto stat = read_file(folder / "stat");
    // The last bracket is sought because the name may hold brackets too. Skipping it and the blank
    // makes the state field 0, so user time, the 14th field of the whole line, is at 11 and system
    // time at 12.
    const auto fields = split(std::string_view{stat}.substr(stat.rfind(')') + 2), " ");
    const double ticks = std::strtod(std::string{fields.at(11)}.c_str(), nullptr) +
                         std::strtod(std::string{fields.at(12)}.c_str(), nullptr);
    return {megabytes, ticks / static_cast<double>(sysconf(_SC_CLK_TCK))};
}

/// Follows what the render loop reports of each frame on the program's error stream.
class FrameLog {
public:
    // Keeps a reference, so the pipe, and the child that owns it, must outlive the log.
    explicit FrameLog(platform::Pipe& pipe) : pipe_{pipe} {}

    /// Whether a frame was drawn within `limit`. Throws when the program has ended.
    bool frame_within(std::chrono::milliseconds limit) {
        // Fixed once, so lines that report no frame do not extend the wait.
        const auto deadline = Clock::now() + limit;
        while (true) {
            // Lines already read are looked at before the clock, so a buffered frame counts even
            // when `limit` is zero or negative. A call takes lines up to the first frame and
            // leaves the rest for the next call, so each true result stands for one frame.
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                const bool is_frame = pending_.substr(0, end).find("Frame rendered") != std::string::npos;
                pending_.erase(0, end + 1);
                if (is_frame)
                    return true;
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                return false;
            std::array<char, 4096> buffer{};
            const auto count = pipe_.read_for(buffer, left);
            // No count means that the time ran out; a count of zero means that the stream was
            // closed.
            if (!count)
                return false;
            if (*count == 0)
                throw Error{"The program ended before it was idle"};
            // A read may end in the middle of a line; the piece waits here until its line break
            // arrives.
            pending_.append(buffer.data(), *count);
        }
    }

private:
    platform::Pipe& pipe_;
    std::string pending_;
};

Figures measure(const std::string& program, std::map<std::string, std::string> environment) {
    // The logging rule makes the render loop print the lines that `FrameLog` looks for; without
    // it, no frame would be noticed. `insert` keeps keys that are already there, so the caller's
    // values win.
    environment.insert({{"QT_QPA_PLATFORM", "offscreen"},
                        {"QT_QUICK_BACKEND", "software"},
                        {"QT_LOGGING_RULES", "qt.scenegraph.time.renderloop.debug=true"}});
    const auto start = Clock::now();
    auto child = platform::Child::spawn({.program = program, .environment = std::move(environment)},
                                        {.output = platform::Stream::Null, .error = platform::Stream::Pipe});
    FrameLog frames{child.error()};
    if (!frames.frame_within(std::chrono::duration_cast<std::chrono::milliseconds>(patience)))
        throw Error{fmt::format("{} drew no frame", program)};
    Figures figures{.first_frame_ms =
                        std::chrono::duration<double, std::milli>{Clock::now() - start}.count()};

    const auto give_up = Clock::now() + patience;
    // Ends at the first gap of 2 s without a frame. A window that draws more often than that is
    // given up after `patience`.
    while (frames.frame_within(std::chrono::duration_cast<std::chrono::milliseconds>(settling)))
        if (Clock::now() > give_up)
            throw Error{fmt::format("{} never stops drawing", program)};
    // Read only after settling, so that the processor time of starting up drops out of the
    // difference.
    const auto [_, cpu_before] = usage_of(child.id());
    const auto idle_start = Clock::now();
    const auto idle_end = idle_start + idle_span;
    // The limit shrinks towards `idle_end`, so frames are counted without prolonging the span.
    while (
        frames.frame_within(std::chrono::duration_cast<std::chrono::milliseconds>(idle_end - Clock::now())))
        ++figures.idle_frames;
    const auto [megabytes, cpu_after] = usage_of(child.id());
    figures.idle_mb = megabytes;
    // Divides by the time that really passed, not by `idle_span`: 0.03 s of work in 5 s is a load
    // of 0.006.
    figures.idle_load =
        (cpu_after - cpu_before) / std::chrono::duration<double>{Clock::now() - idle_start}.count();
    child.kill();
    // Waits for the killed program to end, so that it does not run on into the next measurement.
    child.wait();
    return figures;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Meeting the limit exactly passes. The line is printed either way.
bool report(std::string_view name, double value, double highest) {
    const bool met = value <= highest;
    fmt::print("{}: {:.3g} (at most {}){}\n", name, value, highest, met ? "" : " MISSED");
    return met;
}

bool meets_targets() {
    test::GameServices world;
    test::StandInMicrosoft microsoft{world.web};
    const auto config = world.profile.root() / "zorv-config.json";
    // `furnish_web` supplies the text of the configuration, so this comes before any launcher
    // starts; all rounds then share this one profile.
    write_file(config, sandbox::furnish_web(world));
    sandbox::furnish_profile(world.paths(), microsoft);

    std::vector<Figures> empty;
    std::vector<Figures> launcher;
    // The two programs alternate, so that a change in the machine's load falls on both.
    for (int round = 0; round < rounds; ++round) {
        empty.push_back(measure(ZORV_BIN "/bench_empty_window", {}));
        launcher.push_back(measure(ZORV_BIN "/zorv-launcher-gui", {{"ZORV_CONFIG_PATH", to_utf8(config)}}));
    }
    // Takes the median of one figure by itself, so the figures printed for a program may come from
    // different rounds.
    const auto middle = [](const std::vector<Figures>& runs, double Figures::*figure) {
        std::vector<double> values;
        for (const auto& run : runs)
            values.push_back(run.*figure);
        return median(values);
    };
    // The load is turned into a percentage here only, 0.006 printing as 0.60 %. The frame count is
    // the last round's, not a median.
    for (const auto& [name, runs] : {std::pair{"empty window", &empty}, std::pair{"launcher", &launcher}})
        fmt::print("{}: first frame {:.0f} ms, idle {:.0f} MB, idle load {:.2f} %, {} frames while idle\n",
                   name,
                   middle(*runs, &Figures::first_frame_ms),
                   middle(*runs, &Figures::idle_mb),
                   100 * middle(*runs, &Figures::idle_load),
                   runs->back().idle_frames);

    bool met = report("first frame / empty window",
                      middle(launcher, &Figures::first_frame_ms) / middle(empty, &Figures::first_frame_ms),
                      highest_frame_ratio);
    // `&=` evaluates its right side even after a miss, so all three results are printed.
    met &= report("idle memory / empty window",
                  middle(launcher, &Figures::idle_mb) / middle(empty, &Figures::idle_mb),
                  highest_memory_ratio);
    met &= report("idle processor load", middle(launcher, &Figures::idle_load), highest_idle_load);
    return met;
}

} // namespace
} // namespace zorv

// The handler belongs to the whole of `main`: a program that draws no frame, never settles or ends
// early is reported and fails the benchmark.
int main() try { return zorv::meets_targets() ? EXIT_SUCCESS : EXIT_FAILURE; } catch (const std::exception&) {
    zorv::platform::write_standard_error(zorv::Error::current().report() + '\n');
    return EXIT_FAILURE;
}
