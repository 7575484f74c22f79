// Times calls of a small WebAssembly plugin. Fails unless a warm call costs at most half of a bare start of
// Node.js, and a launcher that starts with a filled cache does without compiling.

#include "base/error.h"
#include "base/files.h"
#include "platform/process.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"
#include "support/common/throwaway_profile.h"
#include "support/plugin/stand_in_component.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace zorv {
namespace {

constexpr double highest_ratio = 0.5;

// Gives the middle timing after sorting, so one slow run does not move it: of 101 runs, index 50.
// `runs` must be at least 1, since with 0 the index would lie past an empty list.
double median_milliseconds(std::size_t runs, const std::function<void()>& work) {
    std::vector<double> times;
    while (times.size() < runs) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>{std::chrono::steady_clock::now() - start}.count());
    }
    std::ranges::sort(times);
    return times[runs / 2];
}

bool meets_targets() {
    const test::ThrowawayProfile profile;
    const auto component =
        test::answering_wasm_plugin(profile.paths(), "small", "custom_action", "42").folder() / "plugin.wasm";
    NoOpOutput output;
    const Job job{output, output};
    plugin::PluginManager plugins{profile.paths()};
    const auto call = [&] {
        plugins.call_on("small", plugin::hooks::custom_action, {}, job).value().result(job);
    };
    // Reloading inside the timed work makes every run pay for loading the plugin again as well as
    // for calling it.
    const auto first_call = [&] {
        plugins.reload(job);
        call();
    };

    // One run only: it fills the cache, and a second would no longer measure compiling.
    const auto compiling = median_milliseconds(1, first_call);
    // From here on, compiling would fail.
    const auto modified = fs::last_write_time(component);
    write_file(component, "spoiled");
    // Writing moved the modification time. Putting it back leaves the spoiled file with the time
    // it had when it was compiled.
    fs::last_write_time(component, modified);

    const auto cached = median_milliseconds(5, first_call);
    // Must follow a `first_call`, whose reload has left the plugin loaded, so that no loading is
    // counted here.
    const auto warm = median_milliseconds(101, call);
    const auto bare_node = median_milliseconds(21, [] {
        platform::Child::spawn({.program = "node", .arguments = {"-e", "0"}}).wait();
    });

    fmt::print("first call, compiling: {:.1f} ms\nfirst call, filled cache, not compiling: {:.1f} ms\n"
               "warm call: {:.2f} ms\nnode -e 0: {:.1f} ms\nratio: {:.3f} (at most {})\n",
               compiling,
               cached,
               warm,
               bare_node,
               warm / bare_node,
               highest_ratio);
    // Only the ratio is compared. A cache that was not used shows itself earlier, as an exception
    // from the calls on the spoiled component.
    return warm / bare_node <= highest_ratio;
}

} // namespace
} // namespace zorv

int main() {
    try {
        return zorv::meets_targets() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception&) {
        fmt::print(stderr, "{}\n", zorv::Error::current().report());
        return EXIT_FAILURE;
    }
}
