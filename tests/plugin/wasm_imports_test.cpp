/*
 * Runs small scripts inside a WebAssembly guest and checks what each function that the launcher
 * offers to plugins returns, changes or refuses. A script travels as the payload of the
 * `custom_action` hook, and its value comes back as the hook's answer. The tables run top to
 * bottom in one profile, so later rows can rely on files and state that earlier rows left. Where a
 * function fails, the guest either catches the failure and returns its text, or ends with a status
 * that makes the whole hook fail.
 */
#include "common/executable_registry.h"
#include "net/download.h"
#include "platform/process_table.h"
#include "plugin/hook_context.h"
#include "plugin/plugin.h"
#include "plugin_fixture.h"
#include "support/net/stand_in_web.h"
#include "support/platform/eventually.h"
#include "support/platform/on_windows.h"
#include "support/platform/processes.h"
#include "support/plugin/stand_in_component.h"

namespace zorv::plugin {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Stands in for the launcher's configuration: it serves lists that a test fills in and notes each
// creation that gets through.
struct RecordingContext final : HookContext {
    const config::InstanceConfigs& instances() const override { return known_instances; }
    const config::TemplateConfigs& templates() const override { return known_templates; }

    void create_instance(const std::string& id, const config::InstanceConfig& settings,
                         const std::stop_token&) const override {
        // The guest is expected to see `Taken` alone, so the inner cause shows that only the
        // outermost message crosses over.
        if (known_instances.contains(id))
            throw Error{"A hidden cause"}.under("Taken");
        // `value()` throws when the settings have no name, so an instance that gets this far must
        // be given one.
        created.push_back(id + " named " + settings.name.value());
    }
    void create_template(const std::string& id, const config::TemplateConfig&,
                         const std::stop_token&) const override {
        created.push_back("template " + id);
    }

    config::InstanceConfigs known_instances;
    config::TemplateConfigs known_templates;
    // Mutable because the interface declares the creating methods const.
    mutable std::vector<std::string> created;
};

/// Runs scripts in `scripted.js`, a component made by a real toolchain. Compiling it is slow, so each test
/// covers a whole family of functions.
class WasmGuest : public PluginFixture {
protected:
    // `value` is the script's value as `run` returns it, or the one-line text of the error when
    // the call fails.
    struct Case {
        std::string script;
        std::string value;
    };

    // The plugin's files must be in place before the reload, which is what makes `p` callable.
    WasmGuest() {
        test::wasm_plugin(profile.paths(), "p", "scripted", "custom_action");
        plugins.reload(job);
    }

    /// The script's value, as JSON unless it is a text. `dir` is the data folder.
    std::string run(const std::string& script) {
        // The declaration is put on the script's own first line, so a script may use `dir` but not
        // declare it again.
        const auto answer = action_of("p", {.payload = "const dir = getDataDir();" + script});
        // A JSON string loses its quotes and escapes, so `"fine"` gives `fine`; any other value
        // stays as its JSON text, such as `[97,0,255]`.
        return json::try_read<std::string>(json::parse(answer)).value_or(answer);
    }

    void expect(const std::vector<Case>& cases) {
        for (const auto& [script, expected] : cases) {
            std::string value;
            // An error becomes a value to compare, so one failing row does not keep the rest from
            // running.
            const auto error = attempt([&, &script = script] { value = run(script); });
            EXPECT_EQ(error ? error->one_line() : value, expected) << script;
        }
    }

    // The braces are the placeholder for the call, not a function body: `f()` gives `failureOf(()
    // => f())`, whose value in the guest is the text of the failure.
    static std::string failure(std::string_view call) { return fmt::format("failureOf(() => {})", call); }

    fs::path data = profile.paths().data;
};

TEST_F(WasmGuest, HasFreshMemoryButKeepsItsStateAndOnlyStatusOneFails) {
    // `memory` counts up from zero in each call and so is 1 every time, while the persistent state
    // lasts. Text that is not one JSON value, such as `42 x`, leaves the earlier state in place.
    // Status 2 and the highest 32-bit status still count as success.
    expect({
        {"[hook, hookVersion, ++memory, getPersistentState()]", R"(["custom_action",1,1,"null"])"},
        {R"(setPersistentState('{"b": 1, "a": ["é"], "b": 2}'); ++memory)", "1"},
        {"setPersistentState('42 x'); getPersistentState()", R"({"a":["é"],"b":2})"},
        {"status = 2; 'fine'", "fine"},
        {"status = 0xffffffff; 'fine'", "fine"},
    });
    // With status 1 the result is the plugin's own message, taken as it is: the spaces stay and it
    // is not read as JSON.
    EXPECT_EQ(test::failure_of([&] { run("status = 1; result = ' null '"); }),
              "Failed to get hook result: Hook for plugin p failed: Plugin returned an error:  null ");
    EXPECT_THAT(
        test::failure_of([&] { run("result = ''"); }),
        StartsWith(
            "Failed to get hook result: Hook for plugin p failed: Failed to deserialize hook result: "));

    // Level 3, the malformed message and the unknown level are dropped silently, without failing
    // the call.
    run(R"(outputStartSection(); outputStartProcess();
           for (const level of [0, 1, 2, 3]) outputDisplayText(`level ${level}`, level);
           outputDisplayMessage('{"Warning": "shown"}', 0);
           outputDisplayMessage('{"Warning": "malformed"},', 0);
           outputDisplayMessage('{"Warning": "no such level"}', 255);
           outputEndProcess(); outputEndSection())");
    EXPECT_EQ(join(output.transcript(), ","),
              "<section>,<process>,level 0,level 1,level 2,Warning: shown,</process>,</section>");
    // `level 2` is in the transcript but not among the lines up to `Debug`, so it is the more
    // detailed level.
    EXPECT_THAT(output.lines(MessageLevel::Debug), ElementsAre("level 0", "level 1", "Warning: shown"));
}

// The first call spins until the second changes the shared state. If calls of one plugin waited
// for each other, the second would never start and the test would hang.
TEST_F(WasmGuest, CallsOfOnePluginRunSideBySideOnFreshInstancesAndShareItsState) {
    auto waiting = plugins
                       .call_on("p",
                                hooks::custom_action,
                                {.payload = R"(setPersistentState('"waiting"');
                                    while (getPersistentState() !== '"go"');
                                    ++memory)"},
                                job)
                       .value();
    waiting.start(job);
    // `p` is the only plugin loaded, so the first one is it.
    const auto& state = *plugins.plugins().front()->state;
    // The second call must not write before the first has written `"waiting"`, or that write would
    // cover `"go"` and the loop would never end.
    wait_until([&] { return json::to_text(state.get()) == R"("waiting")"; });

    EXPECT_EQ(run(R"(setPersistentState('"go"'); ++memory)"), "1");
    // Both calls count to 1, so neither sees the other's memory although they overlap.
    EXPECT_EQ(json::to_text(waiting.result(job)), "1");
}

TEST_F(WasmGuest, SeesItsSurroundingsWritesFilesAndRunsCommands) {
    const auto& system = platform::host_system();
    // A program built for this system, for the guest to run, which carries out the steps of the files beside
    // it that its last argument but one names.
    const auto program_named = [&](std::string_view name) {
        auto program = data / to_path(fmt::format("{}{}", name, system.executable_suffix));
        write_file(program, read_file(test::stand_in_plugin_program()), executable_file);
        return program;
    };
    // As JSON text the path is also a JavaScript string literal, with the backslashes of a Windows
    // path escaped.
    const auto program = json::to_text(to_utf8(program_named("program")));
    // `copy` is the last argument but one in the call below, so these steps run: they print the
    // file `copy`, which the call sends to `out`, and end with 3, the code that the row expects.
    write_file(data / "copy.steps", "show copy\nexit 3");
    write_file(data / "wait.steps", "await never");

    // The order of the rows matters: `runCommand` shows the `copy` that the row before it made,
    // and `launchInstance` fails because no executable is registered yet.
    expect({
        {"[getOsString(), getArchString(), getPointerWidth(), getCustomConfig(), getArguments()]",
         fmt::format(R"(["{}","x86_64",64,null,[]])", system.name)},
        {"getDirectories().map(([, name]) => name)",
         json::to_text(json::Value{json::Array{std::string{system.root_folder}}})},
        {"writeFile(`${dir}/note`, 'hello'); updateHardlink(`${dir}/hard`, `${dir}/note`);"
         "updateLink(`${dir}/copy`, `${dir}/note`); updateHardlink(`${dir}/copy`, `${dir}/note`)",
         "null"},
        {fmt::format("runCommand({}, ['copy', 'null'], dir, `${{dir}}/out`, true, true, true)[0]", program),
         "3"},
        {failure("runCommand('no-such-program', [], undefined, undefined, true, true, true)"),
         "program not found"},
        {failure("launchInstance('main')"), "No executable available"},
    });
    // In the system's own words.
    EXPECT_THAT(run(failure("updateHardlink(`${dir}/new`, `${dir}/missing`)")),
                testing::MatchesRegex(".+ \\(os error 2\\)"));
    EXPECT_EQ(read_file(data / "out"), "hello");
    EXPECT_TRUE(fs::equivalent(data / "hard", data / "note"));
    // `updateLink` made a separate file, and `updateHardlink` on that existing file did not turn
    // it into a hard link.
    EXPECT_FALSE(fs::equivalent(data / "copy", data / "note"));
    // No process still holds the file that the guest left open, which only Linux shows of every process.
    if (!test::on_windows())
        expect({{"runCommand('sh', ['-c', '! ls -l /proc/[0-9]*/fd | grep -F \"$0\"', `${dir}/note`],"
                 "undefined, undefined, true, true, true)[0]",
                 "0"}});

    const std::pair<std::string, fs::path> places[]{
        {"getConfigDir()", profile.paths().config},
        {"getPluginDir()", profile.paths().plugins / "p"},
        {"getCurrentDir()", fs::current_path()},
        {"getHomeDir()", profile.home()},
    };
    // The folders are compared as files on disk, since the same place can be written in more than
    // one way.
    for (const auto& [script, place] : places)
        EXPECT_TRUE(fs::equivalent(to_path(run(script)), place)) << script;

    // The last `false` makes the call return without waiting. The program waits for a file that
    // never comes, so it is sure to be still running, and 0 stands in for an exit code.
    const auto [code, pid] = json::read<std::pair<int, platform::ProcessId>>(json::parse(run(
        fmt::format("runCommand({}, ['wait', 'null'], undefined, undefined, true, true, false)", program))));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(test::process_is_present(pid)) << "outlives the call";
    // Nothing else would end this process, which would otherwise outlive the test.
    platform::kill_process(pid);
    EXPECT_TRUE(test::eventually([pid = pid] { return !test::process_is_present(pid); }));

    // Set after the guest has already run several times, so the guest must be given the
    // environment of the moment and not one kept from its first start.
    const test::ScopedVariable late{"SET_BETWEEN_CALLS", "seen"};
    EXPECT_EQ(run("new Map(getEnvironment()).get('SET_BETWEEN_CALLS')"), "seen");

    // The launcher is started with `--launch main --account me`. The last argument but one is
    // `--account`, which is why the steps file has that name.
    write_file(data / "--account.steps", "write launcher.arguments $arguments\\n");
    register_executable(profile.paths().internal, program_named("launcher"));
    run("launchInstance('main', 'me')");
    // The started program writes the file in its own time, so the test polls for it.
    EXPECT_TRUE(test::eventually(
        [&] { return read_file_if_present(data / "launcher.arguments") == "--launch main --account me\n"; }));

    testing::internal::CaptureStdout();
    plugins.reload(job);
    run("console.log('from the guest')");
    // What the guest logs to its console goes to the standard output of the test's process.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "from the guest\n");
}

TEST_F(WasmGuest, DownloadsThroughTheLauncherAndReachesTheNetworkItself) {
    test::StandInWeb web;
    // The length is given because a plain C string would end at the zero byte.
    web.serve("https://example.com/a", std::string{"a\0\xff", 3});
    web.serve(web.local_url("/direct"), "direct");
    write_file(data / "kept", "old");
    // A host that refused the launcher for a day is held for the plugin too, and gets nothing from it.
    web.serve_answer("https://held.example.com/limit",
                     {.status = 429, .headers = {{"Retry-After", "86400"}}});
    web.serve("https://held.example.com/other", "other");
    // This refusal puts the host on hold: 86400 seconds are 24 hours, far longer than the test
    // runs.
    EXPECT_THAT(test::failure_of([&] { net::download_bytes("https://held.example.com/limit", client, {}); }),
                testing::HasSubstr("held.example.com can be asked again from"));

    // 0xFF is not valid UTF-8, so as text it becomes U+FFFD, while the bytes arrive unchanged. In
    // the `downloadFiles` row there are four addresses for three paths, and the first fails;
    // `kept` stays as it was and `new` is still written. `fetch` and the TCP exchange go to a real
    // local server instead of through the launcher.
    expect({
        {"[...downloadBytes('https://example.com/a')]", "[97,0,255]"},
        {"downloadText('https://example.com/a').slice(2)", "\uFFFD"},
        {failure("downloadText('https://example.com/404')"), "Failed to download"},
        {failure("downloadFile('https://example.com/404', `${dir}/kept`)"), "Failed to download data"},
        {failure("downloadFile('https://example.com/a', `${dir}/no/folder`)"),
         "Failed to write downloaded contents to path " + to_utf8(data) + "/no/folder"},
        {failure("downloadFiles(['404', 'a', 'a', 'a'].map((name) => `https://example.com/${name}`),"
                 "['lost', 'kept', 'new'].map((name) => `${dir}/${name}`), true)"),
         "Failed to download data"},
        {fmt::format("fetch('{}').then((response) => response.text())", web.local_url("/direct")), "direct"},
        {fmt::format(
             R"(exchangeOverTcp(+new URL('{}').port, 'GET /direct HTTP/1.1\r\nHost: x\r\n\r\n').slice(0, 8))",
             web.local_url("")),
         "HTTP/1.1"},
        {failure("resolveAddresses(instanceNetwork(), 'localhost')"), "permanent-resolver-failure"},
        {failure("downloadBytes('https://held.example.com/other')"), "Failed to download"},
        {failure("downloadFile('https://held.example.com/other', `${dir}/held`)"), "Failed to download data"},
    });
    // A plugin that gives up on a download is told in the launcher's words for the download's failure.
    const auto gave_up =
        attempt([&] {
            // The guest catches the failure, then hands its text back with status 1.
            run("status = 1; result = failureOf(() => downloadText('https://example.com/404'))");
        }).value_or(Error{"no failure"});
    EXPECT_THAT(gave_up.one_line(),
                StartsWith("Failed to get hook result: Hook for plugin p failed: Plugin "
                           "returned an error: Failed to download: "));
    // The sentence for the player comes from the download's own error, although the guest passed
    // on nothing but text.
    EXPECT_EQ(gave_up.player_sentence(),
              "example.com has nothing at the address that the launcher asked for (HTTP status 404). Try "
              "again later, and if it lasts, look for an update of the launcher");
    // One that dealt with a failure and gives up after a call that went well is told in its own words.
    const auto handled = attempt([&] {
                             // The successful download in between makes the launcher forget the
                             // earlier failure, so it is not taken for the reason why the plugin
                             // gives up.
                             run("failureOf(() => downloadText('https://example.com/404')); "
                                 "downloadText('https://example.com/a'); "
                                 "status = 1; result = 'its own reason'");
                         }).value_or(Error{"no failure"});
    EXPECT_THAT(handled.one_line(), testing::EndsWith("Plugin returned an error: its own reason"));
    // The guest's two attempts were refused before any request was sent.
    EXPECT_THAT(web.requested_urls(), testing::Not(testing::Contains("https://held.example.com/other")));
    EXPECT_FALSE(path_exists(data / "held"));
    // Neither the failed download to this path nor the later one in the list touched the old
    // contents.
    EXPECT_EQ(read_file(data / "kept"), "old");
    EXPECT_EQ(read_file(data / "new").size(), 3u);
    EXPECT_FALSE(path_exists(data / "lost"));
}

TEST_F(WasmGuest, ReadsAndAddsToTheConfigurationOnceThereIsOne) {
    // With no provider set, the lists are null and the other calls fail. The malformed settings
    // are not what `createInstance` complains about, so the context is looked for first.
    expect({
        {"[getInstances(), getTemplates()]", "[null,null]"},
        {failure("getInstanceDir('a')"), "Missing context"},
        {failure("createInstance('a', 'malformed')"), "Context missing"},
    });

    // Shared with the manager, so the test can still read `created` after the calls.
    const auto context = std::make_shared<RecordingContext>();
    context->known_instances =
        json::read_text<config::InstanceConfigs>(R"({"a": {}, "b": {"dir": "none"}, "c": {"dir": "x/y"}})");
    plugins.set_config_provider(context);
    // The folder `none` means that there is no folder and gives null. Ids are checked before
    // anything is created: one that climbs or holds a colon is refused, while `p-d` is accepted.
    expect({
        {"[getInstances().map(([id, text]) => [id, JSON.parse(text).dir]), getTemplates()]",
         R"([[["a",null],["b","none"],["c","x/y"]],[]])"},
        {"['b', 'c'].map((id) => getInstanceDir(id))", R"([null,"x/y"])"},
        {failure("getInstanceDir('d')"), "Instance does not exist"},
        {failure("createInstance('d', '{} x')"), "Failed to deserialize config"},
        {failure("createInstance('a', '{}')"), "Taken"},
        {failure("createInstance('../d', '{}')"), "Invalid ID '../d'"},
        {failure("createTemplate('..', '{}')"), "Invalid ID '..'"},
        {failure("createInstance('p:d', '{}')"), "Invalid ID 'p:d'"},
        {R"(createInstance('p-d', '{"name": "D"}'); createTemplate('t', '{}'))", "null"},
    });
    // The refused calls left no entry.
    EXPECT_THAT(context->created, ElementsAre("p-d named D", "template t"));
    // `a` sets no folder, so it gets the default one below the data folder.
    EXPECT_EQ(to_path(run("getInstanceDir('a')")).lexically_normal(),
              (data / "instances" / "a" / ".minecraft").lexically_normal());
}

} // namespace
} // namespace zorv::plugin
