/*
 * Runs launchers as real processes, disturbs them in the middle of their work and then has the
 * scenario check that it can recover. The typed tests do this for each scenario in turn: an
 * undisturbed run first tells how many steps there are or which addresses are fetched, and later
 * runs are struck at random ones among these. Each trace names the point that was struck, since
 * the next run will choose others. The last tests let eight launchers loose on the same profile at
 * once.
 */
#include "base/files.h"
#include "base/text.h"
#include "stress/scenarios.h"
#include "support/base/failure_of.h"
#include "support/platform/eventually.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <csignal>
#include <list>
#include <random>
#include <set>

namespace zorv::test {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::SizeIs;

constexpr int launchers_at_once = 8;

/// How often each scenario is disturbed in each way.
std::size_t rounds() {
    // Read from the environment at each call; text that does not start with a number makes `stoul`
    // throw.
    return std::stoul(platform::environment_variable("STRESS_ROUNDS").value_or("1"));
}

/// How often each scenario is killed.
std::size_t kills() {
    // Falls back on the rounds, so STRESS_ROUNDS alone raises both, while STRESS_KILLS=50 alone
    // gives 50 kills and one round of the rest.
    return std::stoul(platform::environment_variable("STRESS_KILLS").value_or(std::to_string(rounds())));
}

std::size_t random_below(std::size_t limit) {
    // Gives 0 to limit - 1, so the limit must not be zero.
    return std::random_device{}() % limit;
}

platform::Command sabotaged(platform::Command command, const std::string& order, std::size_t step) {
    // The preloaded library gets its order from the environment: the variable's name says what to
    // do and its value at which step.
    command.environment = {{"LD_PRELOAD", ZORV_SABOTEUR}, {order, std::to_string(step)}};
    return command;
}

/// It may fail, but must not crash or keep quiet about it.
void expect_orderly(const Ended& ended) {
    EXPECT_THAT(ended.status, AnyOf(0, 1)) << ended.error;
    // Both must hold or neither: status 0 with an "Error: " in the output fails just as status 1
    // without one.
    EXPECT_EQ(ended.status == 1, contains(ended.error, "Error: ")) << ended.error;
}

void expect_recovery(auto& scenario) {
    // A failure to recover becomes a failed expectation here instead of an exception, so the
    // remaining rounds still run.
    EXPECT_EQ(failure_of([&] { scenario.expect_recovery(); }), "no failure");
}

/// Starts them all before it waits for any.
void expect_all_to_succeed(const std::function<platform::Command(int)>& command) {
    // A list never moves its elements, so each launcher stays where it was started.
    std::list<Started> launchers;
    for (int number = 0; number < launchers_at_once; ++number)
        launchers.emplace_back(command(number));
    for (auto& launcher : launchers) {
        const auto ended = launcher.wait();
        EXPECT_EQ(ended.status, 0) << ended.error;
    }
}

template <class Scenario>
struct Work : testing::Test {
    static std::size_t count_steps() {
        const Scenario scenario;
        // The kill is set for a step far beyond the end, so the run must finish with status 0, and
        // its error output then tells the number of steps.
        const auto ended = Scenario::run(sabotaged(scenario.command(), "SABOTAGE_KILL_AT", 1'000'000));
        EXPECT_EQ(ended.status, 0) << ended.error;
        return std::stoul(std::string{without_prefix(ended.error, "steps: ")});
    }
};

using Scenarios = testing::Types<FirstInstall, PackageUpdate, ConfigSave, AccountChange>;
TYPED_TEST_SUITE(Work, Scenarios);

TYPED_TEST(Work, SurvivesBeingKilled) {
    const auto steps = this->count_steps();
    // The number of steps varies a little from run to run, so a late kill may miss.
    for (std::size_t killed = 0, tries = 0; killed < kills(); ++tries) {
        // Bounds the tries in case kills keep missing: one kill wanted allows 12 tries.
        ASSERT_LT(tries, 2 * kills() + 10);
        TypeParam scenario;
        const auto step = random_below(steps);
        SCOPED_TRACE(fmt::format("killed at step {} of {}", step, steps));
        // Adds one only if the kill struck, which shows as status 137. A run that finished first
        // is not counted, but its recovery is checked all the same.
        killed +=
            scenario.run(sabotaged(scenario.command(), "SABOTAGE_KILL_AT", step)).status == 128 + SIGKILL;
        expect_recovery(scenario);
    }
}

TYPED_TEST(Work, SurvivesRunningOutOfSpace) {
    const auto steps = this->count_steps();
    for (std::size_t round = 0; round < rounds(); ++round) {
        TypeParam scenario;
        const auto step = random_below(steps);
        SCOPED_TRACE(fmt::format("out of space from step {} of {}", step, steps));
        expect_orderly(scenario.run(sabotaged(scenario.command(), "SABOTAGE_FULL_AT", step)));
        expect_recovery(scenario);
    }
}

TYPED_TEST(Work, SurvivesADiskThatIsReallyFull) {
    constexpr std::size_t page = 4096;
    // Filling the disk is only done where it is at most 64 MiB, so that the machine's own disk is
    // left alone.
    if (fs::space(fs::temp_directory_path()).capacity > 64 << 20)
        GTEST_SKIP() << "The temporary folder has no small disk of its own";

    // A quarter of the rounds, rounded up: 1 to 4 rounds give one, 5 give two.
    for (std::size_t round = 0; round < (rounds() + 3) / 4; ++round) {
        TypeParam scenario;
        const auto ballast = scenario.profile.root() / "ballast";
        // Draws a limit of 1, 2, 4, 8, 16 or 32 pages and then a number below it, which favours
        // very little space. A limit of 8 leaves 0 to 7 pages, at most 28'672 bytes, and the most
        // there can be is 31 pages.
        const auto left = random_below(1 << random_below(6)) * page;
        SCOPED_TRACE(fmt::format("{} bytes left", left));
        write_file(ballast, std::string(fs::space(scenario.profile.root()).available - left, '\0'));
        expect_orderly(scenario.run(scenario.command()));
        // The space has to be free again before recovery, which is to be judged without the
        // disturbance.
        remove_path(ballast);
        expect_recovery(scenario);
    }
}

template <class Scenario>
struct Transfers : testing::Test {
    /// Of those that the scenario asks for: all in a full run, and otherwise a few.
    static std::vector<std::string> addresses() {
        Scenario scenario;
        // Drops the requests made while the scenario was set up, so that only those of the command
        // are chosen from.
        scenario.web.forget_requests();
        scenario.run(scenario.command());
        const auto asked = scenario.web.requested_urls();
        // An address asked for repeatedly counts once and is no likelier to be drawn.
        const std::set distinct(asked.begin(), asked.end());
        std::vector<std::string> chosen;
        // Takes as many as there are rounds, or all of them if there are fewer.
        std::ranges::sample(distinct, std::back_inserter(chosen), rounds(), std::random_device{});
        return chosen;
    }
};

using Downloading = testing::Types<FirstInstall, PackageUpdate>;
TYPED_TEST_SUITE(Transfers, Downloading);

TYPED_TEST(Transfers, ThatAreDroppedOrCorruptedLeaveNoTrace) {
    for (const auto& url : this->addresses()) {
        for (const auto fault : {Fault::CutShort, Fault::Corrupt}) {
            SCOPED_TRACE(url + (fault == Fault::Corrupt ? " corrupted" : " dropped"));
            TypeParam scenario;
            scenario.web.spoil(url, fault, 100);
            expect_orderly(scenario.run(scenario.command()));
            // Lifted first, because recovery fetches from the same web.
            scenario.web.spoil(url, Fault::None);
            expect_recovery(scenario);
        }
    }
}

TYPED_TEST(Transfers, ThatStallUntilThePlayerGivesUpLeaveNoTrace) {
    for (const auto& url : this->addresses()) {
        SCOPED_TRACE(url);
        TypeParam scenario;
        // Otherwise a request from the setup could end the wait below before the launcher has
        // asked.
        scenario.web.forget_requests();
        scenario.web.spoil(url, Fault::Stall);
        Started launcher{scenario.command()};
        scenario.web.wait_for_request(url);
        launcher.kill();
        // The killed process must be gone before recovery works on its files.
        launcher.wait();
        expect_recovery(scenario);
    }
}

TEST(CrashWithoutFlush, IsRepairedByFetchingTheFilesCutShortAlone) {
    // One scenario serves all rounds, so each repair leaves the files that the next round cuts.
    CutShortFiles scenario;
    for (std::size_t round = 0; round < rounds(); ++round) {
        const auto urls = scenario.cut_some();
        SCOPED_TRACE(fmt::format("{} files cut short", urls.size()));
        scenario.expect_repair(urls);
    }
}

TEST(Patience, EndsWithAStalledTransfer) {
    FirstInstall scenario;
    scenario.web.spoil(StandInMojang::game_jar_url(), Fault::Stall);
    EXPECT_THAT(scenario.launch().error, HasSubstr("stopped answering"));
    expect_recovery(scenario);
}

TEST(EightLaunchers, InstallTheSameGameAndAreAllRegistered) {
    FirstInstall scenario;
    // Games that wait to be told to exit, so that all of them are seen running at once.
    scenario.configure();
    std::list<Started> launchers;
    for (int number = 0; number < launchers_at_once; ++number)
        launchers.emplace_back(scenario.command());
    // Also stops when any launcher ends, since then all eight games can no longer be running
    // together.
    ASSERT_TRUE(eventually([&] {
        return scenario.running().size() == launchers_at_once ||
               std::ranges::any_of(launchers, &Started::has_ended);
    }));
    EXPECT_THAT(scenario.running(), SizeIs(launchers_at_once));
    // One that ended before all the games ran says why at once, before the others are waited on.
    std::vector<Started*> following;
    for (auto& launcher : launchers) {
        if (!launcher.has_ended()) {
            following.push_back(&launcher);
            continue;
        }
        const auto ended = launcher.wait();
        ADD_FAILURE() << "A launcher ended before all the games ran, with status " << ended.status << ": "
                      << ended.error;
    }
    for (const auto& game : scenario.running()) {
        scenario.report_of(game);
        scenario.type(game, "exit");
    }
    // Waited on only now that the games have been told to exit.
    for (auto* launcher : following) {
        const auto ended = launcher->wait();
        EXPECT_EQ(ended.status, 0) << ended.error;
    }
    // Recovery is to run with the usual settings, not with games that wait to be told to exit.
    scenario.configure(FirstInstall::settings);
    expect_recovery(scenario);
}

TEST(EightLaunchers, UpdateTheSamePackages) {
    PackageUpdate scenario;
    expect_all_to_succeed([&](int) { return scenario.command(); });
    // Comes before the recovery check, so that it sees what the eight launchers left.
    scenario.expect_updated_mods();
    expect_recovery(scenario);
}

TEST(EightLaunchers, EachSaveTheirOwnChange) {
    const ConfigSave scenario;
    expect_all_to_succeed([](int number) { return driver("add", fmt::format("number-{}", number)); });
    // The scenario's own instance and number-0 to number-7 make nine. A save that overwrote
    // another's would leave fewer.
    EXPECT_THAT(scenario.instance_ids(), SizeIs(1 + launchers_at_once));
}

} // namespace
} // namespace zorv::test
