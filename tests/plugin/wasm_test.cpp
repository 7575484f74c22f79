/*
 * Checks how WebAssembly plugins are compiled, cached and run in Node.js processes that the
 * launcher starts. The tests change what surrounds a call, such as the `node` on the search path,
 * the component file, the compiled copy or its timestamp, and then look at the answer or the
 * failure. A reload makes the manager forget what it holds in memory, so the next call goes back
 * to the cache on disk; without one, a component that compiled is served from memory. The tests on
 * misbehaving guests check that a failing or endless call does not harm other plugins.
 */
#include "platform/process_table.h"
#include "plugin/install.h"
#include "plugin/wasm/wasm_loader.h"
#include "plugin_fixture.h"
#include "support/base/archive_builder.h"
#include "support/platform/eventually.h"
#include "support/platform/on_windows.h"
#include "support/plugin/stand_in_component.h"

namespace zorv::plugin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;
using testing::StartsWith;

/// Takes any argument, so that its length can tell `misbehaves.wat` what to do.
constexpr Hook<int, json::Value> misbehave{"custom_action"};
// The values have one, two, three and four digits, so each has its own length as JSON text: `Loop`
// is sent as `333`, three characters.
enum Misdeed { Trap = 1, Exit = 22, Loop = 333, TrapInGetResult = 4444 };

/// Where the program carries no Node.js of its own, the only one on the search path is one that a test can
/// swap.
class Wasm : public PluginFixture {
protected:
    Wasm() {
        // `exec` replaces the shell with Node.js under the same process id, so the processes that
        // the tests count and kill are Node.js itself.
        write_file(profile.root() / "bin" / "node",
                   fmt::format("#!/bin/sh\nexec '{}' \"$@\"\n", to_utf8(test::real_node())),
                   executable_file);
    }

    static std::vector<platform::ProcessId> node_processes() {
        return test::child_processes(fmt::format("node{}", platform::host_system().executable_suffix));
    }

    fs::path add_component(const std::string& id, std::string_view component) const {
        return test::wasm_plugin(profile.paths(), id, component, "custom_action").folder() / "plugin.wasm";
    }

    fs::path add_answering(const std::string& id) const {
        return test::answering_wasm_plugin(profile.paths(), id, "custom_action", "42").folder() /
               "plugin.wasm";
    }

    /// Returns once the guest is in its loop.
    HookHandle<json::Value> start_looping(const PluginManager& manager, const Job& starter) {
        // Emptied so that the first thing in the transcript can only come from the call that
        // starts now.
        output.clear();
        auto handle = manager.call_on("bad", misbehave, Loop, starter).value();
        // Getting the handle starts nothing; the first poll does.
        handle.poll(starter);
        wait_until([&] { return !output.transcript().empty(); });
        return handle;
    }

    /// Changes the file without changing its stamp, so that only compiling it again shows the change.
    static void replace_unnoticed(const fs::path& file, std::string_view contents) {
        const auto time = fs::last_write_time(file);
        write_file(file, contents);
        fs::last_write_time(file, time);
    }

    fs::path cache = profile.paths().internal / "wasm_cache";
    // Replaces the whole search path for the length of a test, so no Node.js installed elsewhere
    // is found through it.
    test::ScopedVariable search_path{"PATH", to_utf8(profile.root() / "bin")};
};

TEST_F(Wasm, NodeStartsOnlyForACallAndServesTheNextOnes) {
    test::answering_wasm_plugin(profile.paths(), "p", "custom_action", R"("é")")
        .handler("start_worker", R"({"wasm": true})");
    plugins.reload(job);
    // Asking for the handle without polling it must not start Node.js, and neither must the
    // reload, although the plugin has a WASM handler for `start_worker`.
    EXPECT_TRUE(plugins.call_on("p", hooks::custom_action, {}, job));
    EXPECT_THAT(node_processes(), IsEmpty());

    EXPECT_EQ(action_of("p"), R"("é")");
    const auto first = node_processes();
    EXPECT_THAT(first, SizeIs(1));
    EXPECT_EQ(action_of("p"), R"("é")");
    // The same process id means that the second call reused the process.
    EXPECT_EQ(node_processes(), first);
    EXPECT_THAT(output.lines(), IsEmpty());
}

TEST_F(Wasm, WithoutNodeTheHookSaysWhatToInstallAndCountsAsFinished) {
    ZORV_SKIP_ON_WINDOWS(
        "Windows builds carry their own Node.js beside the program, which is looked for first");
    // The search path now names a folder that does not exist.
    remove_path(profile.root() / "bin");
    add_answering("p");
    plugins.reload(job);

    auto handle = plugins.call_on("p", hooks::custom_action, {}, job).value();
    // The first poll gives the real reason. After it the handle counts as finished, and asking for
    // the result says only that the channel is closed, so a caller has to heed the error from the
    // poll.
    EXPECT_THAT(test::failure_of([&] { handle.poll(job); }),
                StartsWith("Failed to load WASM component: WebAssembly plugins need Node.js. Install"));
    EXPECT_TRUE(handle.poll(job));
    EXPECT_EQ(test::failure_of([&] { handle.result(job); }), "Failed to get hook result: Channel closed");
}

TEST_F(Wasm, ANodeJsThatEndsWhileCompilingFailsTheCompile) {
    ZORV_SKIP_ON_WINDOWS(
        "Windows builds carry their own Node.js beside the program, which is looked for first");
    // It ends with status 0, so the failure comes from the missing reply and not from an exit
    // code.
    write_file(profile.root() / "bin" / "node", "#!/bin/sh\nexit 0\n", executable_file);
    add_answering("p");
    plugins.reload(job);
    EXPECT_THAT(failure_of_action("p"),
                StartsWith("Failed to load WASM component: Failed to compile WASM file: Channel closed: "));
}

TEST_F(Wasm, AComponentThatDoesNotFitTheWorldIsNeverRun) {
    const std::pair<std::string, std::string_view> cases[]{
        {"no_exports", "no export `get-result` found"},
        {"export_is_no_function", "export `get-result` is not a function"},
        {"mistyped_export", "type-checking export func `run-plugin`: expected"},
        {"unknown_import", "the component imports `format-disk`"},
        {"unknown_interface", "the component imports `wasi:keyvalue/store@0.2.0`"},
        {"mistyped_import", "type-checking import func `get-pointer-width`: expected"},
    };
    // Each component has the same name as the plugin that holds it.
    for (const auto& [name, cause] : cases)
        add_component(name, name);
    // Loading a plugin does not examine its component, so the mismatch shows only at the call, as
    // a failure of that plugin's hook.
    plugins.reload(job);

    for (const auto& [name, cause] : cases)
        EXPECT_THAT(
            failure_of_action(name),
            StartsWith(fmt::format(
                "Failed to get hook result: Hook for plugin {} failed: Failed to construct WASM instance: {}",
                name,
                cause)));
}

TEST_F(Wasm, ComponentsOfOtherToolchainsRun) {
    // componentize-qjs emits extended constant expressions, and the text uses relaxed SIMD as well.
    const std::pair<std::string, std::string_view> cases[]{
        {"answers", R"(["custom_action",1,"asked",42])"},
        {"uses_flagged_features", "42"},
    };
    for (const auto& [name, answer] : cases) {
        // Sets up the configuration that holds 42; the next line then puts the component under
        // test in the same folder. The other way round, the answering component would be the one
        // to run.
        test::answering_wasm_plugin(profile.paths(), name, "custom_action", "42");
        add_component(name, name);
    }
    plugins.reload(job);

    for (const auto& [name, answer] : cases)
        EXPECT_EQ(action_of(name, {.payload = "asked"}), answer) << name;
    // Just one of the two components prints anything.
    EXPECT_THAT(output.lines(), ElementsAre("custom_action in QuickJS"));
}

// A native add-on may need libraries that the player's system lacks, as Wine lacks some of Windows's.
TEST_F(Wasm, ComponentsCompileAndRunOnANodeJsThatLoadsNoNativeAddOns) {
    ZORV_SKIP_ON_WINDOWS(
        "Windows builds carry their own Node.js beside the program, which is looked for first");
    write_file(profile.root() / "bin" / "node",
               fmt::format("#!/bin/sh\nexec '{}' --no-addons \"$@\"\n", to_utf8(test::real_node())),
               executable_file);
    add_answering("p");
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "42");
}

TEST_F(Wasm, AComponentThatNeedsAMissingFeatureFailsUntilItChanges) {
    ZORV_SKIP_ON_WINDOWS(
        "The Node.js that Windows builds carry runs 64-bit memories, which Linux's 20 lacks");
    const auto component = add_answering("p");
    // Swapped in before the first compile, so nothing usable is cached for `p`.
    write_file(component, read_file(test::component_file("uses_64_bit_memory")));
    plugins.reload(job);
    const auto failure = failure_of_action("p");
    EXPECT_THAT(failure,
                StartsWith("Failed to load WASM component: Plugin p uses the WebAssembly feature \"64-bit "
                           "memories\", which Node.js "));
    EXPECT_THAT(failure, HasSubstr("Install a newer Node.js, or build the plugin without that feature: "));

    // Without Node.js, only what it said before can fail the same way.
    fs::rename(profile.root() / "bin", profile.root() / "elsewhere");
    plugins.reload(job);
    // The reload emptied the memory and there is no Node.js to ask, so the same message must come
    // from what was stored on disk.
    EXPECT_EQ(failure_of_action("p"), failure);

    fs::rename(profile.root() / "elsewhere", profile.root() / "bin");
    // The stamp stays the same and no reload follows, so a stored failure must be checked against
    // the contents of the file. This differs from a component that compiled, which goes on being
    // served.
    replace_unnoticed(component, read_file(test::component_file("answers_its_config")));
    EXPECT_EQ(action_of("p"), "42");
}

TEST_F(Wasm, AMissingOrCorruptComponentFailsToLoad) {
    remove_path(add_answering("missing"));
    write_file(add_answering("text"), "(component)");
    // The first 100 bytes are kept, so the file starts like a real component and breaks off.
    fs::resize_file(add_answering("cut"), 100);
    plugins.reload(job);

    EXPECT_EQ(failure_of_action("missing"), "Failed to load WASM component: Plugin WASM file does not exist");
    EXPECT_THAT(failure_of_action("text"), StartsWith("Failed to load WASM component: "));
    EXPECT_THAT(failure_of_action("cut"), StartsWith("Failed to load WASM component: "));
    // A timestamp would mark the failed compile as a usable cache entry for the next run.
    EXPECT_FALSE(path_exists(cache / "cut.timestamp"));
}

TEST_F(Wasm, AGuestThatTrapsOrExitsFailsOnlyItsOwnCall) {
    add_component("bad", "misbehaves");
    add_answering("good");
    plugins.reload(job);
    const std::pair<Misdeed, std::string_view> cases[]{
        {Trap, "Failed to call plugin entrypoint: wasm trap"},
        {Exit, "Failed to call plugin entrypoint: the plugin exited with status 0"},
        {TrapInGetResult, "wasm trap"},
    };
    // The good plugin is called after each misdeed, so a failure that damaged anything shared
    // would show at once. Exiting with status 0 is a failure too, as the guest never got to give a
    // result.
    for (const auto& [misdeed, cause] : cases) {
        auto handle = plugins.call_on("bad", misbehave, misdeed, job).value();
        EXPECT_THAT(
            test::failure_of([&] { handle.result(job); }),
            StartsWith(fmt::format("Failed to get hook result: Hook for plugin bad failed: {}", cause)));
        EXPECT_EQ(action_of("good"), "42");
    }
}

TEST_F(Wasm, AGuestWhoseProcessIsKilledFailsAlone) {
    add_component("bad", "misbehaves");
    add_answering("good");
    plugins.reload(job);
    auto looping = start_looping(plugins, job);
    // Answers while the other guest is still spinning, so an endless call does not block another
    // plugin.
    EXPECT_EQ(action_of("good"), "42");
    EXPECT_FALSE(looping.poll(job));

    // Takes down every Node.js process of the launcher, including one that may be idle, and waits
    // until each is gone before going on.
    for (const auto process : node_processes()) {
        platform::kill_process(process);
        ASSERT_TRUE(test::eventually([&] { return !test::process_is_present(process); }));
    }
    // The loss of the process has to finish the handle; otherwise a caller would wait for ever.
    wait_until([&] { return looping.poll(job); });
    EXPECT_THAT(test::failure_of([&] { looping.result(job); }),
                StartsWith("Failed to get hook result: Hook for plugin bad failed: Failed to call plugin "
                           "entrypoint: Channel closed"));
    // A new process is started when the old ones are gone.
    EXPECT_EQ(action_of("good"), "42");
}

TEST_F(Wasm, AGuestThatLoopsEndsWithItsJobOrTheLauncher) {
    add_component("bad", "misbehaves");
    // A manager of its own, which the test can destroy at a chosen moment.
    std::optional<PluginManager> manager{profile.paths()};
    manager->reload(job);
    {
        std::stop_source stop;
        const auto cancelled = output.job(stop.get_token());
        auto awaited = start_looping(*manager, cancelled);
        // Its result is never asked for, so only the stopped job can end its process.
        const auto never_awaited = start_looping(*manager, cancelled);
        stop.request_stop();
        // A stopped job gives a cancellation, which callers can tell from a failure of the plugin.
        EXPECT_THAT([&] { awaited.result(cancelled); },
                    testing::Throws<Error>(testing::Property(&Error::is_cancellation, true)));
    }
    EXPECT_TRUE(test::eventually([&] { return node_processes().empty(); }));

    // The handle is dropped at once and the guest keeps looping, as the next check shows: dropping
    // a handle does not end the call.
    start_looping(*manager, job);
    EXPECT_THAT(node_processes(), SizeIs(1));
    manager.reset();
    // Checked without waiting, because the processes must be gone by the time the manager is
    // destroyed.
    EXPECT_THAT(node_processes(), IsEmpty());
}

TEST_F(Wasm, TheCacheServesLaterRunsUntilTheStampChanges) {
    const auto component = add_answering("p");
    // The fraction is there to be dropped: 1700000000.9 seconds are stored as `1700000000`.
    fs::last_write_time(component,
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{1700000000s} + 900ms));
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "42");
    EXPECT_EQ(read_file(cache / "p.timestamp"), "1700000000");

    // If the file were compiled again the call would fail, so the answer proves that the cache was
    // used. The stored stamp is read as a number, so the space, the plus sign and the line end do
    // no harm.
    replace_unnoticed(component, "spoiled");
    write_file(cache / "p.timestamp", " +1700000000\n");
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "42");

    // One second off is enough to make the cache stale, but the running manager has the component
    // in memory and does not look until it reloads.
    write_file(cache / "p.timestamp", "1700000001");
    EXPECT_EQ(action_of("p"), "42") << "from memory";
    plugins.reload(job);
    EXPECT_THAT(failure_of_action("p"), StartsWith("Failed to load WASM component"));
}

TEST_F(Wasm, ACorruptOrUnusableCacheCostsOnlyACompile) {
    add_answering("p");
    // The reload drops the copy in memory, so that the call has to read the cache.
    const auto answer_of_new_run = [&] {
        plugins.reload(job);
        return action_of("p");
    };
    EXPECT_EQ(answer_of_new_run(), "42");
    const auto compiled = cache / "p.jco";
    // Changes the case of one letter, so the length stays the same and only a check of the
    // contents can notice.
    const auto spoiled = replace_all(read_file(compiled), "getCustomConfig", "getCustomConfiG");

    write_file(compiled, spoiled);
    EXPECT_EQ(answer_of_new_run(), "42");
    // The damaged copy was replaced, not merely passed over.
    EXPECT_TRUE(read_file(compiled) != spoiled);

    remove_path(compiled);
    // Puts a folder where the compiled file belongs, so the cache can be neither read nor written.
    write_file(compiled / "in the way", "");
    EXPECT_EQ(answer_of_new_run(), "42");
}

TEST_F(Wasm, InstallingCompilesAnewEvenWithinTheSameSecond) {
    const auto component = add_answering("p");
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "42");

    // Forgets the component in memory and on disk, so the changed file is compiled although its
    // stamp is the same.
    plugins.wasm_loader().invalidate("p");
    replace_unnoticed(component, read_file(test::component_file("no_exports")));
    EXPECT_THAT(failure_of_action("p"), HasSubstr("no export"));

    const auto install = [&](std::string binary) {
        const std::string manifest = R"({"hooks": {"custom_action": {"wasm": true}}})";
        install_plugin_from_zip(
            "p",
            test::make_zip({{"plugin.json", manifest}, {"plugin.wasm", std::move(binary)}}),
            plugins,
            job);
    };
    // The installation goes through and reports the failed compile as an error line. No stamp is
    // left, so the compiled copy of the earlier component cannot be served for the new file.
    install("spoiled");
    EXPECT_THAT(output.lines(), ElementsAre("Error: Failed to precompile WASM: The file is not WebAssembly"));
    EXPECT_FALSE(path_exists(cache / "p.timestamp"));

    install(read_file(test::component_file("answers_its_config")));
    // Spoiled right after the installation, so the answer can come only from what the installation
    // itself compiled.
    replace_unnoticed(component, "spoiled");
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "42");
}

TEST_F(Wasm, DiagnosticsAnnounceACallAndTimeItsStages) {
    add_answering("p");
    plugins.reload(job);
    // Set after the reload, so the switches take effect without loading the plugins again.
    const test::ScopedVariable debug{"ZORV_PLUGIN_DEBUG", "1"};
    const test::ScopedVariable profiling{"ZORV_PLUGIN_PROFILE", "1"};

    testing::internal::CaptureStdout();
    action_of("p");
    // The timings go to standard output in the order of the stages, while the announcement of the
    // call goes to the launcher's own output.
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                MatchesRegex("Component initialization: .+s\nLinker initialization: .+s\n"
                             "Instance initialization: .+s\nHook runtime: .+s\nResult handling: .+s\n"));
    EXPECT_THAT(output.lines(), ElementsAre("Running hook 'custom_action' on plugin 'p'"));
}

} // namespace
} // namespace zorv::plugin
