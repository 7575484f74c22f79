/*
 * Runs plugin hooks as child processes that follow a short script of steps, and checks what they
 * are told, what is heard from them and how they end. A test writes a plugin with add, reloads the
 * plugins so that its manifest takes effect, and only then calls the hook. The outcome is read
 * from the hook's result or error, from the job's output, or from files such as pid that the child
 * leaves in its plugin's folder.
 */
#include "base/base64.h"
#include "common/launcher_version.h"
#include "plugin/hook_context.h"
#include "plugin/plugins_config.h"
#include "plugin_fixture.h"
#include "support/platform/background.h"
#include "support/platform/on_windows.h"
#include "support/platform/scoped_variable.h"

namespace zorv::plugin {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using ExecutableHooks = PluginFixture;

// Holds one instance and one template, so that a test can tell which of the two lists reaches a
// hook.
class OneOfEach final : public HookContext {
public:
    const config::InstanceConfigs& instances() const override { return instances_; }
    const config::TemplateConfigs& templates() const override { return templates_; }
    void create_instance(const std::string&, const config::InstanceConfig&,
                         const std::stop_token&) const override {}
    void create_template(const std::string&, const config::TemplateConfig&,
                         const std::stop_token&) const override {}

private:
    config::InstanceConfigs instances_{{"i", {}}};
    config::TemplateConfigs templates_{{"t", {}}};
};

// The text is larger than the 64 KiB that a Linux pipe holds by default, so the answer has to be
// read in pieces. A Persian letter takes two bytes in UTF-8, and a piece may end inside one.
TEST_F(ExecutableHooks, AnswerUnderEveryProtocolAndEncodingWithLongPersianText) {
    std::string text;
    while (text.size() < 100'000)
        text += "سلام دنیا ";

    for (const int version : {1, 2, 3}) {
        for (const bool raw : {false, true}) {
            // Protocol 3 carries the result as a JSON value, 1 and 2 as JSON text inside a string.
            // For the text hi that is {"set_result":"hi"} under 3 and {"set_result":"\"hi\""}
            // under the others.
            const json::Value payload = version == 3 ? text : json::to_text(text);
            const auto action = json::to_text(json::Value{json::Object{{"set_result", payload}}});
            // Above version 1 an action's line is marked by %_, and the unmarked chatter before it
            // must not be taken for an action. The CR before the line feed must do no harm in
            // either encoding.
            add("p")
                .manifest_key("protocol_version", std::to_string(version))
                .manifest_key("raw_transfer", raw ? "true" : "false")
                .file("lines",
                      (version == 1 ? "" : "chatter\n%_") + (raw ? action : encode_base64(action)) + "\r\n")
                .steps("custom_action", "show lines");
            plugins.reload(job);
            EXPECT_TRUE(action_of("p") == json::to_text(text)) << version << ' ' << raw;
        }
    }
}

// The hook sets its state during the first call, so only the second can be told of it. The
// provider is likewise set between the two calls.
TEST_F(ExecutableHooks, AreToldOfTheLauncherAndOfWhatTheyKept) {
    auto plugin = add("p");
    plugin
        .steps("add_versions", R"(write told $hook $argument\n
            write-environment told ZORV_
            action {"set_state": {"b": 1, "a": 2}}
            result [])")
        .handler_key("add_versions", "subscriptions", R"(["templates"])");
    add("q");
    // The file names q before p, yet the hook is to see p,q: the list does not follow the file's
    // order.
    write_file(plugins_config_path(profile.paths().config),
               R"({"plugins": ["q", "p"], "config": {"p": [1, 2]}})");
    plugins.reload(job);
    const auto told = [&] {
        plugins.call(hooks::add_versions, UpdateDepth::Full, job).all_results(job);
        return read_file(plugin.folder() / "told");
    };

    const auto first = told();
    const std::string lines[]{"add_versions \"full\"",
                              "ZORV_PLUGIN=1",
                              "ZORV_HOOK_VERSION=2",
                              "ZORV_PLUGIN_LIST=p,q",
                              "ZORV_CUSTOM_CONFIG=[1,2]",
                              "ZORV_VERSION=" + std::string{launcher_version},
                              "ZORV_DATA_DIR=" + to_utf8(profile.paths().data),
                              "ZORV_CONFIG_DIR=" + to_utf8(profile.paths().config)};
    EXPECT_THAT(split_lines(first), testing::IsSupersetOf(lines));
    EXPECT_FALSE(contains(first, "ZORV_PLUGIN_STATE") || contains(first, "ZORV_TEMPLATES"));

    plugins.set_config_provider(std::make_shared<OneOfEach>());
    const auto second = told();
    // The state was set as {"b": 1, "a": 2} and comes back with its keys sorted and without
    // spaces.
    EXPECT_THAT(second, HasSubstr(R"(ZORV_PLUGIN_STATE={"a":2,"b":1})"));
    EXPECT_THAT(second, HasSubstr(R"(ZORV_TEMPLATES={"t":{)"));
    // The provider does hold an instance, but the hook subscribed to templates alone.
    EXPECT_FALSE(contains(second, "ZORV_INSTANCES"));
}

TEST_F(ExecutableHooks, SpeakThroughTheJobsOutputAndHearHowAPromptEnded) {
    // After the prompt the hook blocks in read until the launcher's answer arrives, then sends
    // that answer back as its result, which replaces the 1 set before.
    add("p").steps("custom_action", R"(
        action "start_section"
        action "start_process"
        action {"text": ["plain", "debug"]}
        action {"message": {"contents": {"Warning": "careful"}, "level": "important"}}
        action "end_process"
        action "end_section"
        action {"start_manual_files_prompt": [{"filename": "a.jar", "url": "u"}]}
        result 1
        read
        print %_{"set_result":$answer})");
    plugins.reload(job);

    EXPECT_EQ(action_of("p"), R"({"prompt_result":false})");
    EXPECT_THAT(
        output.transcript(),
        ElementsAre(
            "<section>", "<process>", "plain", "Warning: careful", "</process>", "</section>", "a.jar: u"));
}

TEST_F(ExecutableHooks, FailWhenWhatTheyAreToHearCannotBeWrittenToThem) {
    ZORV_SKIP_UNDER_WINE("Wine takes what is written to a pipe whose reader has closed, without an error");
    // The input is closed before the prompt is asked for, so its answer has no reader left.
    add("p").steps("custom_action", R"(close-input
        action {"start_manual_files_prompt": []}
        result 1)");
    plugins.reload(job);
    // Whether the poll or the wait for the answer meets the closed pipe first is the system's to decide.
    EXPECT_THAT(failure_of_action("p"), HasSubstr("Failed to write input action to plugin: "));
}

TEST_F(ExecutableHooks, AllRunBeforeAnyIsHeard) {
    // Each hook waits for a file that the other writes at its start. Run one after the other, the
    // first would never finish. The priority of b puts its result ahead.
    add("a").steps("get_loader_versions", "write up\nawait ../b/up\nresult [\"a\"]");
    add("b")
        .steps("get_loader_versions", "write up\nawait ../a/up\nresult [\"b\"]")
        .handler_key("get_loader_versions", "priority", R"("first")");
    plugins.reload(job);

    EXPECT_THAT(plugins.call(hooks::get_loader_versions, {}, job).flatten_all_results(job),
                ElementsAre("b", "a"));
}

TEST_F(ExecutableHooks, FailWithTheirReasonAndLeaveNothingBehind) {
    // A result does not outweigh a bad exit: the first case sets null, exits with 3 and fails. In
    // the fifth, {} is refused although a good null follows it. The 137 is 128 plus 9, the number
    // of SIGKILL, and the byte 0xff occurs nowhere in valid UTF-8.
    const std::pair<std::string_view, std::string_view> cases[]{
        {"result null\nexit 3", "Hook from plugin 'p' returned a non-zero exit code of 3"},
        // Linux gives 128 and the signal's number, and Windows the code that the killer chose.
        {"kill",
         test::on_windows() ? "Hook from plugin 'p' returned a non-zero exit code of 1"
                            : "Hook from plugin 'p' returned a non-zero exit code of 137"},
        {"", "Plugin hook for plugin 'p' did not return a result"},
        {"action nonsense\nread",
         "Plugin 'p' failed: Failed to poll executable hook: Failed to deserialize plugin action: Failed to "
         "deserialize output "
         "action"},
        {"result {}\nresult null",
         "Plugin 'p' failed: Failed to poll executable hook: Failed to deserialize hook result"},
        {R"(print \xff\n)",
         "Plugin 'p' failed: Failed to poll executable hook: The plugin's output is not valid UTF-8"},
        {R"(action {"run_worker_command": ["a", 1]})",
         "Plugin 'p' failed: Failed to poll executable hook: Command was called on plugin worker, but the "
         "worker "
         "was not "
         "started"},
    };
    // Each case must bring the count back to this mark, which a pipe left open after a failure
    // would prevent.
    const auto handles_before = test::open_handle_count();
    for (const auto& [body, problem] : cases) {
        // The pid is written first, so that the process can be found however the rest of the
        // script fails.
        const auto plugin = add("p").steps("activate_cape", "write pid $pid\\n\n" + std::string{body});
        plugins.reload(job);
        EXPECT_THAT(test::failure_of([&] { plugins.call(hooks::activate_cape, {}, job).all_results(job); }),
                    StartsWith(problem));
        const auto process = process_named_in(plugin.folder() / "pid");
        wait_until([&] {
            return !test::process_is_present(process) && test::open_handle_count() <= handles_before;
        });
    }
}

TEST_F(ExecutableHooks, SayWhyTheyCouldNotStart) {
    add("p")
        .handler("add_themes", R"({"executable": "${PLUGIN_DIR}/missing${EXE_EXTENSION}"})")
        .recording("upload_skin");
    plugins.reload(job);

    EXPECT_THAT(test::failure_of([&] { plugins.call(hooks::add_themes, job).all_results(job); }),
                StartsWith("Plugin 'p' failed: Failed to start hook handles: Failed to spawn command: "));
    const UploadSkinArg huge{.data = std::vector<std::uint8_t>(100'000, 255)};
    EXPECT_THAT(test::failure_of([&] { plugins.call(hooks::upload_skin, huge, job).all_results(job); }),
                HasSubstr("The argument of hook 'upload_skin' is "));
}

TEST_F(ExecutableHooks, ThatHangEndWhenTheJobIsCancelled) {
    const auto plugin = add("p").steps("custom_action", "write pid $pid\\n\nawait never");
    plugins.reload(job);
    std::stop_source cancel;
    job.stop = cancel.get_token();

    test::Background call{"the cancelled call", [&] { action_of("p"); }};
    const auto process = process_named_in(plugin.folder() / "pid");
    // The pid has been read by now, so the stop meets a hook that is already running.
    cancel.request_stop();

    try {
        call.get();
        ADD_FAILURE() << "The call ended as if it had an answer";
    } catch (const Error& error) {
        EXPECT_TRUE(error.is_cancellation());
    }
    wait_until([&] { return !test::process_is_present(process); });
}

TEST_F(ExecutableHooks, BesideTheGameArePolledUntilTheyAreToldToTerminate) {
    const auto plugin = add("p").steps("while_instance_launch", R"(action {"text": ["up", "important"]}
        read
        write heard $answer\n)");
    plugins.reload(job);

    {
        // The hook's text reaches the output through poll, so the wait polls on each turn. Then
        // terminate_all sends the word that the hook's read is waiting for.
        auto handles = plugins.call(hooks::while_instance_launch, {}, job);
        wait_until([&] {
            handles.begin()->poll(job);
            return output.has_shown("up");
        });
        handles.terminate_all(job);
    }
    wait_until([&] { return read_file_if_present(plugin.folder() / "heard") == "\"terminate\"\n"; });
}

TEST_F(ExecutableHooks, AreShownAndTimedOnlyForASwitchOfExactlyOne) {
    add("p").recording("custom_action");
    plugins.reload(job);
    // The variables are set after the reload and only until the lambda returns, so the switches
    // have to be looked up when the hook is called.
    const auto lines_with = [&](std::optional<std::string_view> value) {
        const test::ScopedVariable debug{"ZORV_PLUGIN_DEBUG", value};
        const test::ScopedVariable timing{"ZORV_PLUGIN_PROFILE", value};
        output.clear();
        action_of("p");
        return output.lines();
    };

    EXPECT_THAT(lines_with("1"),
                ElementsAre(AllOf(StartsWith(R"(")"), HasSubstr(R"(" "custom_action" "{)")),
                            testing::MatchesRegex("Plugin 'p' took .*s to run hook 'custom_action'")));
    EXPECT_THAT(lines_with("true"), ElementsAre());
    EXPECT_THAT(lines_with(std::nullopt), ElementsAre());
}

} // namespace
} // namespace zorv::plugin
