#include "plugin_fixture.h"

namespace zorv::plugin {
namespace {

using testing::HasSubstr;

using Workers = PluginFixture;

/// Answers each command with its payload.
constexpr std::string_view echoing_worker = "echo-commands";

/// Sends the hook's argument to the worker, and answers with what comes back.
constexpr std::string_view asking_hook = R"(action {"run_worker_command": ["echo", $argument]}
read
result $answer)";

TEST_F(Workers, AnswerEachHookThatAsks) {
    add("p").steps("start_worker", echoing_worker).steps("custom_action", asking_hook);
    plugins.reload(job);

    // Each caller expects its own number back, so an answer handed to the wrong hook fails here.
    const auto ask = [&](int number) {
        const CustomActionArg argument{.payload = number};
        EXPECT_EQ(action_of("p", argument),
                  R"({"command_result":{"command":"echo","result":)" +
                      json::to_text(json::write(argument).normalized()) + "}}");
    };
    // The threads join as the vector goes, which is before `ask` does, since that was declared
    // earlier.
    std::vector<std::jthread> askers;
    askers.reserve(8);
    for (int number = 0; number < 8; ++number)
        askers.emplace_back(ask, number);
}

TEST_F(Workers, KeepUpWithAHookThatAsksMoreThanThePipesHoldBeforeItListens) {
    // Forty commands of over 10'000 bytes each come to more than 400'000 bytes, and the hook reads
    // no answer before it has written the last. If the other side stopped taking commands until an
    // answer was read, both would wait forever.
    add("p").steps("start_worker", echoing_worker).steps("custom_action", R"(
        repeat 40 action {"run_worker_command": ["echo", $argument]}
        count-lines 40
        result $answer)");
    plugins.reload(job);

    EXPECT_EQ(action_of("p", {.id = std::string(10'000, 'x')}), "40");
}

TEST_F(Workers, ThatDieReleaseTheirAskerAndRefuseFurtherCommands) {
    // The worker takes one command and exits without answering it, so the hook that asked must get
    // null instead of waiting on.
    add("p").steps("start_worker", "read\nexit 7").steps("custom_action", asking_hook);
    plugins.reload(job);

    EXPECT_EQ(action_of("p"), "null");
    // The exit is reported in its own time. Only once it shows is the next command sure to find
    // the worker gone.
    output.wait_until_shown("non-zero exit code of 7");
    EXPECT_THAT(failure_of_action("p"), HasSubstr("Failed to send command to worker"));
}

TEST_F(Workers, AskWhomTheJobThatStartedThemAsks) {
    add("p").steps("start_worker",
                   R"(action {"start_manual_files_prompt": [{"filename": "a.jar", "url": "u"}]}
        read)");
    plugins.reload(job);
    output.wait_until_shown("a.jar: u");
}

TEST_F(Workers, ThatAreNoProgramsDropCommands) {
    add("p")
        .constant("start_worker", "null")
        .steps("custom_action", "action {\"run_worker_command\": [\"a\", 1]}\nresult 1");
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), "1");
}

TEST_F(Workers, SurviveNeitherAReloadNorTheManager) {
    const auto polite = add("polite").steps("start_worker", "write pid $pid\\n\nkeep-input heard");
    const auto deaf = add("deaf").steps("start_worker", "write pid $pid\\n\nawait never");
    // Removing each pid file ensures that a pid read later comes from a worker started since.
    const auto take_processes = [&] {
        std::vector<platform::ProcessId> processes;
        for (const auto& file : {polite.folder() / "pid", deaf.folder() / "pid"}) {
            processes.push_back(process_named_in(file));
            remove_path(file);
        }
        return processes;
    };

    // A manager of the test's own, so that `reset()` can end it before the checks.
    std::optional<PluginManager> manager{profile.paths()};
    manager->reload(job);
    auto processes = take_processes();
    manager->reload(job);
    EXPECT_TRUE(std::ranges::none_of(processes, test::process_is_present));

    processes = take_processes();
    manager.reset();
    EXPECT_TRUE(std::ranges::none_of(processes, test::process_is_present));
    EXPECT_EQ(read_file(polite.folder() / "heard"), "\"terminate\"\n");
    EXPECT_THAT(output.lines(), testing::IsEmpty());
}

TEST_F(Workers, ThatFailAsTheyAreEndedSaySoOnlyInTheLog) {
    const auto deaf = add("deaf").steps("start_worker", "write pid $pid\\n\nawait never");
    std::vector<std::string> dropped;
    const DroppedFailureLog log{[&](std::string text) { dropped.push_back(std::move(text)); }};

    std::optional<PluginManager> manager{profile.paths()};
    manager->reload(job);
    process_named_in(deaf.folder() / "pid");
    manager.reset();
    // Exactly one entry may be logged, and it must hold both texts.
    EXPECT_THAT(dropped,
                testing::ElementsAre(testing::AllOf(HasSubstr("a worker that was asked to finish"),
                                                    HasSubstr("Worker of plugin 'deaf' failed"))));
    EXPECT_THAT(output.lines(), testing::IsEmpty());
}

} // namespace
} // namespace zorv::plugin
