// Starts the launcher's window and an empty Qt Quick window of the same size in turns, under Xvfb with
// software rendering, and compares their first frames, their memory and their processor time at rest.
// docs/performance.md describes the method.
//
//   window_start_bench FOLDER   where FOLDER holds bench_empty_window and bench_launcher_window

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "figure.h"
#include "furnishings.h"
#include "platform/process.h"
#include "timing.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace zorv::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double slowest_start = 3;
constexpr double largest_memory = 2.5;
constexpr double busiest_rest = 1; // Percent of one processor.

/// Until the window has settled after its start, and then for how long it is watched at rest.
constexpr auto settling = 5s;
constexpr auto resting = 10s;

int rounds() {
    const char* value = std::getenv("ROUNDS");
    return value ? std::max(1, std::atoi(value)) : 7;
}

/// An X server of our own, so that no window of the desktop competes.
class Display {
public:
    Display()
        : server_{platform::Child::spawn(
              {.program = "Xvfb",
               .arguments = {"-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}},
              {.error = platform::Stream::Null, .channel = true})} {
        std::string number;
        char character = 0;
        while (server_.channel().read({&character, 1}) == 1 && character != '\n')
            number += character;
        if (number.empty())
            fail("Xvfb did not start");
        name_ = ':' + number;
    }

    const std::string& name() const { return name_; }

private:
    platform::Child server_;
    std::string name_;
};

struct Sample {
    double first_frame_ms = 0;
    double resident_mb = 0;
    double processor_percent = 0;
};

/// Seconds of processor time, user and system, of all the process's threads.
double processor_seconds(platform::ProcessId pid) {
    const auto stat = read_file(fmt::format("/proc/{}/stat", pid));
    // The name, in brackets, may hold spaces; the fields after it do not.
    const auto fields = split_words(std::string_view{stat}.substr(stat.rfind(')') + 2));
    const auto ticks = std::stod(std::string{fields[11]}) + std::stod(std::string{fields[12]});
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double resident_megabytes(platform::ProcessId pid) {
    for (const auto line : split_lines(read_file(fmt::format("/proc/{}/status", pid))))
        if (line.starts_with("VmRSS:"))
            return std::stod(std::string{split_words(line)[1]}) / 1024;
    fail("No resident size for process {}", pid);
}

/// Starts `program`, times its first frame and, if `rest`, watches it at rest before ending it.
Sample run_window(const platform::Command& program, bool rest) {
    Sample sample;
    const auto start = Clock::now();
    auto child = platform::Child::spawn(program, {.output = platform::Stream::Null, .channel = true});
    std::array<char, 16> line{};
    if (child.channel().read(line) == 0)
        fail("{} ended without showing a frame", program.program);
    sample.first_frame_ms = std::chrono::duration<double, std::milli>{Clock::now() - start}.count();
    if (rest) {
        std::this_thread::sleep_for(settling);
        const auto busy_before = processor_seconds(child.id());
        const auto rest_start = Clock::now();
        std::this_thread::sleep_for(resting);
        const auto busy = processor_seconds(child.id()) - busy_before;
        sample.processor_percent =
            100 * busy / std::chrono::duration<double>{Clock::now() - rest_start}.count();
        sample.resident_mb = resident_megabytes(child.id());
    }
    child.kill();
    child.wait();
    return sample;
}

bool meets_targets(const fs::path& programs) {
    test::GameServices world;
    test::StandInMicrosoft microsoft{world.web};
    const auto runtime_config = world.profile.root() / "zorv-config.json";
    write_file(runtime_config, sandbox::furnish_web(world));
    sandbox::furnish_profile(world.paths(), microsoft);
    const Display display;
    const auto runtime_folder = world.profile.root() / "runtime";
    fs::create_directory(runtime_folder);
    fs::permissions(runtime_folder, fs::perms::owner_all);

    const std::map<std::string, std::string> environment{{"DISPLAY", display.name()},
                                                         {"QT_QPA_PLATFORM", "xcb"},
                                                         {"QT_QUICK_BACKEND", "software"},
                                                         {"XDG_RUNTIME_DIR", to_utf8(runtime_folder)},
                                                         {"ZORV_CONFIG_PATH", to_utf8(runtime_config)}};
    const platform::Command empty{to_utf8(programs / "bench_empty_window"), {}, environment};
    const platform::Command launcher{to_utf8(programs / "bench_launcher_window"), {}, environment};

    // The first of each fills the caches of the system and of QML.
    run_window(empty, false);
    run_window(launcher, false);
    std::vector<double> empty_frames;
    std::vector<double> launcher_frames;
    for (int round = 0; round < rounds(); ++round) {
        empty_frames.push_back(run_window(empty, false).first_frame_ms);
        launcher_frames.push_back(run_window(launcher, false).first_frame_ms);
    }
    const auto empty_rest = run_window(empty, true);
    const auto launcher_rest = run_window(launcher, true);

    fmt::print("first frame: empty window {:.0f} ms, launcher {:.0f} ms (medians of {})\n"
               "at rest: empty window {:.1f} MB and {:.2f}% of a processor, launcher {:.1f} MB and {:.2f}%\n",
               median(empty_frames),
               median(launcher_frames),
               rounds(),
               empty_rest.resident_mb,
               empty_rest.processor_percent,
               launcher_rest.resident_mb,
               launcher_rest.processor_percent);
    const bool fast =
        figure("first frame / empty window", median(launcher_frames) / median(empty_frames), slowest_start);
    const bool small = figure(
        "memory at rest / empty window", launcher_rest.resident_mb / empty_rest.resident_mb, largest_memory);
    const bool quiet = figure("processor at rest", launcher_rest.processor_percent, busiest_rest, "%");
    return fast && small && quiet;
}

} // namespace
} // namespace zorv::bench

int main(int argc, char** argv) {
    try {
        if (argc != 2)
            zorv::fail("Usage: window_start_bench FOLDER");
        return zorv::bench::meets_targets(zorv::to_path(argv[1])) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception&) {
        fmt::print(stderr, "{}\n", zorv::Error::current().report());
        return EXIT_FAILURE;
    }
}
