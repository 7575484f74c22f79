// Resolves and installs 300 Modrinth mods that share ten libraries, against a stand-in that takes 50 ms for
// each answer and limits as Modrinth's server does: a leaky bucket of 300 requests a minute with a burst of
// 300, a 429 without Retry-After, and X-Ratelimit-Reset in whole seconds rounded down. The same install is
// then timed with no limit. Fails unless every file is installed; prints how many requests the API took.

#include "figure.h"
#include "launcher/packages/package_installation.h"
#include "launcher/packages/prompts.h"
#include "pkg/modrinth/modrinth_repository.h"
#include "pkg/registry.h"
#include "plugin/manager.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/pkg/stand_in_modrinth.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace zorv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int mod_count = 300;
constexpr int library_count = 10;
constexpr int libraries_per_mod = 3;
constexpr auto answer_time = std::chrono::milliseconds{50};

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

struct Run {
    std::chrono::duration<double> took{};
    std::size_t installed = 0;
    std::size_t requests = 0;
    std::size_t refusals = 0;
};

std::optional<Run> install(bool limited) {
    test::StandInWeb web;
    // Modrinth's own: 300 requests a minute, all of which may come at once.
    test::StandInModrinth modrinth{
        web, limited ? std::optional{test::ModrinthRateLimit{}} : std::optional<test::ModrinthRateLimit>{}};
    modrinth.set_gate([](std::map<std::string, std::string>&) {
        std::this_thread::sleep_for(answer_time);
        return std::optional<test::WebAnswer>{};
    });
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

    const auto start = Clock::now();
    if (const auto failure = attempt([&] {
            launcher::install_instance_packages(instance,
                                                constants,
                                                {registry, plugins, profile.paths(), client, prompts},
                                                UpdateDepth::Full,
                                                output.job());
        })) {
        fmt::print(stderr, "The install failed: {}\n", failure->report());
        return std::nullopt;
    }
    return Run{.took = Clock::now() - start,
               .installed = files_in(*instance.game_dir / "mods"),
               .requests = modrinth.request_count(),
               .refusals = modrinth.refusal_count()};
}

int run() {
    const auto limited = install(true);
    const auto unlimited = install(false);
    if (!limited || !unlimited)
        return 1;
    fmt::print("Modrinth requests for {} mods and {} libraries: {}, of which {} were answered 429\n",
               mod_count,
               library_count,
               limited->requests,
               limited->refusals);
    fmt::print("Resolving and installing: {:.2f} s against the limiter, {:.2f} s with no limit\n",
               limited->took.count(),
               unlimited->took.count());
    const std::size_t wanted = std::size_t{mod_count} + library_count;
    bool met =
        bench::figure("Files installed short of all", static_cast<double>(wanted - limited->installed), 0);
    // The projects, their versions and teams in bulk for each batch that the resolution meets: the mods, then
    // the libraries that they name, besides the versions that a mod names alone.
    met &= bench::figure("Modrinth requests", static_cast<double>(limited->requests), 12);
    met &= bench::figure("Resolving and installing against the limiter", limited->took.count(), 5, " s");
    met &= bench::figure(
        "Against the limiter / with no limit", limited->took.count() / unlimited->took.count(), 1.2);
    return met ? 0 : 1;
}

} // namespace
} // namespace zorv

int main() {
    return zorv::run();
}
