// Resolves and installs 200 Modrinth mods that share ten libraries, against a stand-in that limits as
// Modrinth does: a leaky bucket of 300 requests that drains in a minute. The minute is shortened to the
// seconds given as the first argument (5 by default), so that the run takes seconds and still has to wait.
// Fails unless every file is installed; prints how many requests the API took.

#include "figure.h"
#include "launcher/packages/installation.h"
#include "launcher/packages/prompts.h"
#include "pkg/modrinth/repository.h"
#include "pkg/registry.h"
#include "plugin/manager.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/pkg/stand_in_modrinth.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace zorv {
namespace {

constexpr int mod_count = 200;
constexpr int library_count = 10;
constexpr int libraries_per_mod = 3;

std::string library_id(int number) {
    return fmt::format("LIBRARY{}", number);
}

/// Each mod needs three of the libraries, one of them named by its version alone, as Modrinth may.
void publish(test::StandInModrinth& modrinth) {
    for (int number = 0; number < library_count; ++number)
        modrinth.add({.id = library_id(number), .versions = {{"1.0"}, {"2.0"}}});
    for (int number = 0; number < mod_count; ++number) {
        test::ModrinthVersion version{"1.0"};
        for (int shared = 0; shared < libraries_per_mod; ++shared) {
            const auto library = library_id((number + shared) % library_count);
            if (shared == 0)
                version.dependencies.push_back({std::nullopt, "required", library + "v2"});
            else
                version.dependencies.push_back({library});
        }
        modrinth.add({.id = fmt::format("MOD{:03}", number), .versions = {version}});
    }
}

std::size_t files_in(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code missing;
    for (const auto& entry [[maybe_unused]] : fs::directory_iterator{folder, missing})
        ++count;
    return count;
}

int run(std::chrono::milliseconds window) {
    test::StandInWeb web;
    test::StandInModrinth modrinth{web, test::ModrinthRateLimit{.budget = 300, .window = window}};
    publish(modrinth);

    const test::ThrowawayProfile profile;
    test::RecordingOutput output;
    output.answer_yes_no(true);
    const plugin::PluginManager plugins{profile.paths()};
    launcher::ReportedPackagePrompts prompts{output.job()};
    const net::HttpClient client;
    pkg::PkgRegistry registry{{std::make_shared<pkg::ModrinthRepository>(client)}};

    launcher::Instance instance;
    instance.id = "bench";
    instance.game_dir = profile.root() / "game";
    for (int number = 0; number < mod_count; ++number)
        instance.packages.push_back({.req = PkgRequest::parse(fmt::format("modrinth:MOD{:03}", number))});
    const pkg::EvalConstants constants{
        .version = "1.21", .version_list = {"1.20", "1.21"}, .loader = Loader::Fabric};

    const auto start = std::chrono::steady_clock::now();
    if (const auto failure = attempt([&] {
            launcher::install_instance_packages(instance,
                                                constants,
                                                {registry, plugins, profile.paths(), client, prompts},
                                                UpdateDepth::Full,
                                                output.job());
        })) {
        fmt::print(stderr, "The install failed: {}\n", failure->report());
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    const auto installed = files_in(*instance.game_dir / "mods");
    const std::size_t wanted = std::size_t{mod_count} + library_count;
    fmt::print("Modrinth requests for {} mods and {} libraries: {}, of which {} were answered 429\n",
               mod_count,
               library_count,
               modrinth.request_count(),
               modrinth.refusal_count());
    bool met = bench::figure("Files installed short of all", static_cast<double>(wanted - installed), 0);
    // Each project costs three documents, when nothing is asked twice, and a version that names a dependency
    // alone one more at most; each refusal costs one request again.
    met &= bench::figure("Modrinth requests besides the refused",
                         static_cast<double>(modrinth.request_count() - modrinth.refusal_count()),
                         3 * (mod_count + library_count) + library_count);
    met &= bench::figure("Resolving and installing, with the waits", took.count(), 120, " s");
    return met ? 0 : 1;
}

} // namespace
} // namespace zorv

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    return zorv::run(std::chrono::milliseconds{static_cast<long>(seconds * 1000)});
}
