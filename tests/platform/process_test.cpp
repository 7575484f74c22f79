/*
 * Starts real child processes and checks what reaches them, what comes back and how they end. The
 * child is mostly a small probe whose first argument picks an action, such as printing its
 * arguments, echoing lines or hanging. Output is read to its end before the exit code is asked
 * for, since a child blocked on a full pipe would never exit. What the system completes in its own
 * time is polled until it holds, while short timed waits show that something has not happened.
 */
#include "platform/process.h"

#include "platform/environment.h"
#include "platform/system.h"
#include "support/platform/eventually.h"
#include "support/platform/patience.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <array>
#include <fstream>
#include <iterator>
#include <thread>

namespace zorv::platform {
namespace {

using namespace std::literals;
using test::eventually;
using test::exit_code_of;
using test::read_to_end;
using testing::HasSubstr;

Command probe(std::vector<std::string> arguments) {
    return {.program = to_utf8(executable_path().parent_path() / "platform_probe"),
            .arguments = std::move(arguments)};
}

// Input is null so that the probe can't wait on the terminal of whoever runs the tests. An exit
// code other than 0 fails the test, but the output is still returned.
std::string output_of(const Command& command) {
    auto child = Child::spawn(command, {.input = Stream::Null, .output = Stream::Pipe});
    auto output = read_to_end(child.output(), "the probe's output to end");
    EXPECT_EQ(exit_code_of(child, "the probe to exit"), 0);
    return output;
}

// The probe prints each argument between "<" and ">", so borders and empty arguments show: "two
// words" and "" arrive as "<two words><>". Arguments that the command has already, such as the
// action, come first and are not expected back.
void expect_arrival(Command command, const std::vector<std::string>& arguments) {
    std::string expected;
    for (const auto& argument : arguments) {
        command.arguments.push_back(argument);
        expected += '<' + argument + '>';
    }
    EXPECT_EQ(output_of(command), expected);
}

// Gives an empty code when nothing is thrown, which equals none of the errors that the tests
// compare it with. Exceptions of other types pass through.
std::error_code error_of(const auto& work) {
    try {
        work();
        return {};
    } catch (const std::system_error& error) {
        return error.code();
    }
}

TEST(Process, ArgumentsArriveUnchanged) {
    expect_arrival(probe({"print"}),
                   {"two words",
                    "",
                    R"({"key":"a \"b\""})",
                    R"(C:\with space\)",
                    R"(\\share\)",
                    "\"",
                    "100%",
                    "%PATH%",
                    "a&b|c",
                    "$HOME *",
                    "tab\tand\nline",
                    "سلام دنیا"});
}

TEST(Process, ArgumentsArriveUnchangedThroughAScript) {
    const test::TemporaryFolder folder;
    const bool is_batch = host_system().scripts == ScriptKind::Windows;
    // The space and the "&" are there so that the script's own path needs quoting too.
    const auto script = folder / "wrap & run.cmd";
    // Both scripts pass on what they were given to the probe, which they find through a variable,
    // so no path has to be quoted inside the script.
    File{script, OpenMode::CreateNew, Permissions::Executable}.write(
        is_batch ? "@\"%PROBE%\" print %*\r\n" : "#!/bin/sh\nexec \"$PROBE\" print \"$@\"\n");

    // No "%" here: Wine expands what "%*" stands for once more, as Windows does not.
    expect_arrival({.program = to_utf8(script), .environment = {{"PROBE", probe({}).program}}},
                   {"plain",
                    "two words",
                    "",
                    R"(C:\with space\)",
                    "a&b|c>d",
                    "x=y,z",
                    "^(!)",
                    "سلام دنیا",
                    "a \"&b\"",
                    R"({"id": "a b", "at": "C:\\"})"});
}

TEST(Process, AChildGetsItsEnvironmentFolderAndStreams) {
    const test::TemporaryFolder folder;
    fs::create_directory(folder / "پوشه");
    // Four variables, four outcomes: this one is inherited, the next is overridden for the child,
    // one is set but empty, and one is not set at all, which the probe prints as "unset".
    const test::ScopedVariable kept{"ZORV_KEPT", "ما"};
    const test::ScopedVariable replaced{"ZORV_REPLACED", "ours"};
    // The command below gives a bare name, so the probe has to be found through this variable.
    const test::ScopedVariable search_path{"PATH", to_utf8(executable_path().parent_path())};
    const File log{folder / "log", OpenMode::CreateNew};

    auto child =
        Child::spawn({.program = "platform_probe",
                      .arguments = {"surroundings", "ZORV_KEPT", "ZORV_REPLACED", "ZORV_EMPTY", "ZORV_NONE"},
                      .environment = {{"ZORV_REPLACED", "آن‌ها"}, {"ZORV_EMPTY", ""}},
                      .directory = folder / "پوشه"},
                     {.output = Stream::Pipe, .error = &log});
    EXPECT_EQ(read_to_end(child.output(), "the probe's output to end"), "<ما><آن‌ها><><unset>");
    // The probe writes the name of its current folder to standard error, which goes to this file.
    // The sizes are in bytes: four letters of two bytes each make 8.
    EXPECT_EQ(log.size(), "پوشه"sv.size());
}

TEST(Process, WhatCannotStartSaysWhy) {
    auto lost = probe({"hang"});
    lost.directory = "no such folder";
    // The 3,000,000 characters are beyond what Linux takes in one argument and Windows in a whole
    // line. The s suffix keeps the text after the null character, which a C string would silently
    // drop.
    const std::pair<Command, std::errc> cases[] = {
        {{.program = "no-such-program"}, std::errc::no_such_file_or_directory},
        {{.program = "./no-such-program"}, std::errc::no_such_file_or_directory},
        {lost, std::errc::not_a_directory},
        {probe({"print", std::string(3'000'000, 'x')}), std::errc::argument_list_too_long},
        {probe({"print", "cut\0short"s}), std::errc::invalid_argument},
    };
    for (const auto& item : cases)
        EXPECT_EQ(error_of([&] { Child::spawn(item.first); }), item.second) << item.first.program;
}

TEST(Process, WritingToAChildThatHasExitedIsAnError) {
    auto child = Child::spawn(probe({"exit", "3"}), {.input = Stream::Pipe});
    EXPECT_EQ(exit_code_of(child, "the probe to exit"), 3);
    // The exit code can be asked for again after the child has been waited for.
    EXPECT_EQ(child.try_wait(), 3);
    // The write is repeated until the broken pipe is reported. It has to come as an error, since
    // an unhandled SIGPIPE would end the test program itself.
    EXPECT_TRUE(
        eventually([&] { return error_of([&] { child.input().write("late"); }) == std::errc::broken_pipe; }));
}

TEST(Process, TheChannelGoesBothWays) {
    auto child = Child::spawn(probe({"echo-channel"}), {.channel = true});
    child.channel().write("ping\nend\n");
    // The probe answers "ping" and stops as soon as it has read "end", which gets no answer. Its
    // exit closes the channel, and that ends this read.
    EXPECT_EQ(read_to_end(child.channel(), "the probe to close its channel"), "<ping>");
}

TEST(Process, AChildHoldsNoPipeOfAnother) {
    auto reader = Child::spawn(probe({"echo"}), {.input = Stream::Pipe});
    // Started while our end of the reader's pipe is open. Had it inherited that end, closing ours
    // would not end the reader's input, and the reader would wait on. It must stay alive until the
    // check below.
    const auto bystander = Child::spawn(probe({"hang"}));
    reader.input().close();
    EXPECT_EQ(exit_code_of(reader, "the reader to exit"), 0);
}

TEST(Process, EveryWaitCanBeLimitedOrCancelled) {
    auto child = Child::spawn(probe({"hang"}), {.input = Stream::Pipe, .output = Stream::Pipe});
    std::array<char, 8> buffer{};
    EXPECT_EQ(child.output().read_for(buffer, 1ms), std::nullopt);
    EXPECT_EQ(child.wait_for(1ms), std::nullopt);
    {
        // Wraps a wait in a thread that expects it to be cancelled. Destroying a jthread requests
        // its stop and then joins it, so leaving the block cancels the three waits in turn, and a
        // wait that ignored its token would hang here.
        const auto cancelled = [](auto wait) {
            return std::jthread{[=](const std::stop_token& stop) {
                EXPECT_EQ(error_of([&] { wait(stop); }), std::errc::operation_canceled);
            }};
        };
        const std::array waits{
            cancelled([&](const auto& stop) { child.output().read(buffer, stop); }),
            cancelled([&](const auto& stop) { child.input().write(std::string(4'000'000, 'x'), stop); }),
            cancelled([&](const auto& stop) { child.wait(stop); }),
        };
        // Gives the threads time to be inside their waits. The 4,000,000 characters are there so
        // that the write blocks too, as the probe reads nothing.
        child.wait_for(20ms);
    }
    child.kill();
    EXPECT_NE(child.wait(), 0);
}

TEST(Process, ABoundChildEndsWithItsOwnerButNotWithTheThreadThatStartedIt) {
    std::optional<Child> child;
    // The thread has ended before the next line. Linux's parent-death signal, for one, follows the
    // thread that started the child and not the whole process.
    std::jthread{[&] { child = Child::spawn(probe({"hang"})); }}.join();
    const auto id = child->id();
    EXPECT_EQ(child->wait_for(20ms), std::nullopt);
    child.reset();
    // Checked once, without polling: when the owner is gone, the child must be gone already.
    EXPECT_FALSE(find_process(id));
}

TEST(Process, ABoundChildEndsWithAProgramThatDies) {
    // The probe prints its child's id and leaves without running destructors. That child has null
    // output, so it does not hold our pipe open and the read can end.
    const auto id = static_cast<ProcessId>(std::stoul(output_of(probe({"abandon-bound"}))));
    EXPECT_TRUE(eventually([&] { return !find_process(id); }));
}

TEST(Process, ADetachedChildRunsOnUntilItIsKilledById) {
    const auto id = static_cast<ProcessId>(std::stoul(output_of(probe({"abandon-detached"}))));
    const auto found = find_process(id);
    ASSERT_TRUE(found);
    EXPECT_THAT(found->name, HasSubstr("platform_probe"));
    EXPECT_THAT(found->command_line, HasSubstr(" hang"));
    ASSERT_TRUE(found->start_time);
    // A second look must give the same start time, or it could not tell a process from a later one
    // with the same id.
    EXPECT_EQ(find_process(id)->start_time, found->start_time);

    kill_process(id);
    EXPECT_TRUE(eventually([&] { return !find_process(id); }));
    // Killing an id that no longer exists must pass quietly.
    kill_process(id);
}

// As a game's wrapper that starts the game and waits for it: ending the wrapper by id, as the launcher's kill
// does, must not leave the game running.
TEST(Process, KillingAChildByIdEndsWhatItStartedToo) {
    const test::TemporaryFolder folder;
    const bool is_batch = host_system().scripts == ScriptKind::Windows;
    const auto script = folder / (is_batch ? "wrap.cmd" : "wrap.sh");
    // The closing "exit $?" keeps the shell alive as the parent, as some shells replace themselves
    // with their last command. With just one process left, the test would prove nothing.
    File{script, OpenMode::CreateNew, Permissions::Executable}.write(
        is_batch ? "@\"%PROBE%\" note-and-hang %1\r\n"
                 : "#!/bin/sh\n\"$PROBE\" note-and-hang \"$1\"\nexit $?\n");
    const auto note = folder / "started";
    auto wrapper = Child::spawn({.program = to_utf8(script),
                                 .arguments = {to_utf8(note)},
                                 .environment = {{"PROBE", probe({}).program}}},
                                {.input = Stream::Null, .lifetime = Lifetime::Detached});
    std::string noted;
    // The file may be missing or half written at first. The newline comes last, so once it is
    // there the number is whole: "12" can't be taken for "1234".
    ASSERT_TRUE(eventually([&] {
        std::ifstream file{note};
        noted.assign(std::istreambuf_iterator<char>{file}, {});
        return noted.ends_with('\n');
    }));
    const auto started = static_cast<ProcessId>(std::stoul(noted));

    kill_process(wrapper.id());
    EXPECT_NE(exit_code_of(wrapper, "the wrapper to end"), 0);
    EXPECT_TRUE(eventually([&] { return !find_process(started); }));
    // Ends the process if the expectation above failed, so that it does not hang on after the
    // tests, and does nothing otherwise.
    kill_process(started);
}

TEST(Process, IdsThatMeanGroupsOfProcessesNameNone) {
    EXPECT_FALSE(find_process(0));
    // To the POSIX kill call, 0 means the caller's whole process group, so passing it on would end
    // the tests here.
    kill_process(0);
    EXPECT_TRUE(find_process(current_process_id()));
}

TEST(InputPipe, AChildReadsTheLinesOfOneWriterAfterAnother) {
    const test::TemporaryFolder folder;
    const auto input_file = folder / "stdin_1.5";
    EXPECT_FALSE(InputPipe::exists(input_file));
    // Our handle on the pipe closes as the lambda returns, so from then on the pipe exists through
    // the child that reads it.
    auto child = [&] {
        const InputPipe pipe{input_file};
        return Child::spawn(probe({"echo"}), {.input = &pipe, .output = Stream::Pipe});
    }();
    EXPECT_TRUE(InputPipe::exists(input_file));

    InputPipe::connect(input_file).write("say سلام\n");
    // The first writer has closed by now. The child must not take that for the end of its input,
    // or it would have exited.
    EXPECT_EQ(child.wait_for(20ms), std::nullopt);
    InputPipe::connect(input_file).write("stop\nend\n");
    EXPECT_EQ(read_to_end(child.output(), "the probe's output to end"), "<say سلام><stop>");

    exit_code_of(child, "the probe to exit");
    // With its reader gone, the pipe still has its name but must refuse a writer at once and not
    // wait for a new reader.
    EXPECT_EQ(error_of([&] { InputPipe::connect(input_file).write("late\n"); }), std::errc::broken_pipe);
    InputPipe::remove(input_file);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
} // namespace zorv::platform
