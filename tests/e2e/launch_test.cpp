#include "base/damaged_file.h"
#include "base/files.h"
#include "base/json/value.h"
#include "base/text.h"
#include "e2e/program_user.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/running.h"
#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/system.h"
#include "support/pkg/stand_in_repository.h"
#include "support/platform/console.h"
#include "support/platform/eventually.h"
#include "support/platform/left_as_found.h"
#include "support/platform/on_windows.h"
#include "support/platform/scoped_variable.h"
#include "support/plugin/stand_in_component.h"
#include "support/plugin/stand_in_plugin.h"

#include <fmt/core.h>
#include <future>
#include <gmock/gmock.h>

namespace zorv::test {
namespace {

using launcher::RunningInstanceEntry;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// Reads the log afresh on each call. The file holds the latest start only, so a test must look at
// it before it starts the program again.
struct Program : testing::Test, ProgramUser {
    std::string log() const { return read_file(paths().gui_logs / "latest.txt"); }
};

const auto& system = platform::host_system();
// Told by the kind of scripts the system runs. The tests use it to choose script names, native
// files and the libraries to expect.
const bool is_windows = system.scripts == platform::ScriptKind::Windows;

/// The value of a system property that the game was given, or "missing".
std::string property_of(const GameReport& report, std::string_view name) {
    // The first property with this name wins, and a line without "=" is passed over.
    for (const auto& property : report.all("property"))
        if (const auto parts = split_once(property, "="); parts && parts->first == name)
            return std::string{parts->second};
    // A word instead of a failure lets a test expect that a property is absent. A property whose
    // value is this very word would look the same.
    return "missing";
}

/// The game's arguments from the first that is `expected`'s first, as many as `expected` has.
std::vector<std::string> arguments_like(const GameReport& report, const std::vector<std::string>& expected) {
    // `expected` must not be empty, since its first item is what is searched for. If that item is
    // not found, the result is empty.
    const auto arguments = report.all("argument");
    const auto first = std::find(arguments.begin(), arguments.end(), expected.front());
    // Stops at the end of the real arguments. If five are expected but only two remain from the
    // first match, two are returned, and the caller's comparison fails and shows them.
    const auto taken = std::min(static_cast<std::size_t>(arguments.end() - first), expected.size());
    return {first, first + static_cast<std::ptrdiff_t>(taken)};
}

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa". `part` must not be empty,
// or the search would stay in one place and never end.
std::size_t count_of(std::string_view part, std::string_view text) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(Program, SignsInInstallsAndStartsTheGameAndThenNeedsNoWeb) {
    // Without the data folder the launch has to sign in and install everything, as on a new
    // machine.
    remove_path(paths().data);
    const auto report = launch_game({"--quick-play", "world:My world"});
    // An assertion rather than an expectation, because taking the front of an empty list is
    // undefined.
    ASSERT_THAT(running(), SizeIs(1));
    const auto game = running().front();
    EXPECT_EQ(report.value_of("--username"), StandInMicrosoft::player_name);
    EXPECT_EQ(report.value_of("--uuid"), StandInMicrosoft::player_uuid);
    EXPECT_EQ(report.value_of("--accessToken"), microsoft.access_token());
    EXPECT_EQ(report.value_of("--gameDir"), to_utf8(game_dir()));
    EXPECT_EQ(report.value_of("--quickPlaySingleplayer"), "My world");
    // The version's arguments are templates with names in "${...}". One that is left was never
    // filled in.
    EXPECT_THAT(report.text, Not(HasSubstr("${")));

    // The files it was given are all there, joined as this system joins them, and only this system's.
    const auto classpath = report.all("classpath");
    // Each of the two jars belongs to one system, so the test checks both that the right one is
    // there and that the other was filtered out.
    EXPECT_THAT(classpath,
                AllOf(Contains(EndsWith(is_windows ? "glass-1.0.jar" : "penguin-1.0.jar")),
                      Not(Contains(EndsWith(is_windows ? "penguin-1.0.jar" : "glass-1.0.jar")))));
    for (const auto& entry : classpath)
        EXPECT_TRUE(path_exists(to_path(entry))) << entry;
    EXPECT_EQ(property_of(report, "standin.system"), is_windows ? "windows" : "missing");

    // Its launcher is gone, and its console is still there for the next one.
    // Any launcher may type into its console.
    type(game, "hello");
    report_of(game, "echo: hello");
    const auto first = quit_game();
    ASSERT_EQ(first.status, 0) << first.error;
    EXPECT_THAT(first.output,
                AllOf(HasSubstr(StandInMicrosoft::verification_uri), HasSubstr(StandInMicrosoft::user_code)));
    // Then comes the game's output, in which the stand-in prints its arguments.
    const auto launchers_own = first.output.substr(0, first.output.find("argument: "));
    // The game rightly receives the access token and prints it, so the output is cut where its
    // arguments begin. If that mark were missing, `find` would return npos and the whole output
    // would be checked. The log is searched in full.
    EXPECT_THAT(launchers_own + first.error + log(), Not(HasSubstr(StandInMicrosoft::secret_mark)));
    EXPECT_THAT(first.output, HasSubstr("echo: hello"));

    // Forgetting the earlier requests first makes the empty list below mean that the second launch
    // did not even try the web.
    web.forget_requests();
    web.set_offline(true);
    // The quick play choice belonged to the first launch only and is not remembered.
    EXPECT_EQ(launch_game().value_of("--quickPlaySingleplayer"), "missing");
    EXPECT_THAT(web.requested_urls(), IsEmpty());
}

TEST_F(Program, StartsALoaderFromItsPluginAndWarnsWithoutOne) {
    // Without a plugin for the loader the game still starts, only without the loader, and the log
    // says why.
    configure(R"({"loader": "fabric"})");
    EXPECT_THAT(launch_game().all("loader"), IsEmpty());
    quit_game();
    EXPECT_THAT(log(), HasSubstr("A plugin is needed to support fabric installation"));

    const auto jar = to_utf8(stand_in_loader_jar());
    // The plugin first declares that it supports the loader, then answers the setup hook with
    // another main class and one more classpath entry. Doubled braces are literal ones for fmt,
    // and to_text quotes the jar's path, which escapes the backslashes of a Windows path.
    StandInPlugin{paths(), "loader"}
        .constant("add_supported_loaders", R"(["fabric"])")
        .recording("on_instance_setup",
                   fmt::format(R"({{"main_class_override": "{}", "classpath_extension": [{}]}})",
                               stand_in_loader_class,
                               json::to_text(jar)));
    const auto report = launch_game();
    EXPECT_THAT(report.all("loader"), ElementsAre("started"));
    EXPECT_THAT(report.all("classpath"), Contains(jar));
    quit_game();
    EXPECT_THAT(log(), Not(HasSubstr("A plugin is needed")));
}

TEST_F(Program, RegistersBothOfTwoSimultaneousFirstLaunchesUnderTheirAccounts) {
    // A stored login for the second account, together with its entry in the configuration below,
    // lets both launches start without a sign-in.
    microsoft.store_login(paths(), "other");
    auto config = json::parse(read_file(launcher::get_config_path(paths())));
    config.find("accounts")->set("other", json::Object{{"type", "microsoft"}});
    write_file(launcher::get_config_path(paths()), json::to_text(config));

    Started mine{launch_command()};
    Started theirs{launch_command({"--account", "other"})};
    // Also stops waiting when either launcher ends, so that a failed launch shows at once and not
    // after the full wait.
    ASSERT_TRUE(eventually([&] { return running().size() == 2 || mine.has_ended() || theirs.has_ended(); }));
    // Either launch may register first, so the order is left open. If one overwrote the list that
    // the other had just written, an account would be missing here.
    EXPECT_THAT(running(),
                testing::UnorderedElementsAre(Field(&RunningInstanceEntry::account, "me"),
                                              Field(&RunningInstanceEntry::account, "other")));
    for (const auto& game : running()) {
        report_of(game);
        type(game, "exit");
    }
    EXPECT_EQ(mine.wait().error + theirs.wait().error, "");
}

TEST_F(Program, FollowsTheGameToItsEndAndThenStopsItsPluginsAndUnregistersIt) {
    write_file(game_dir() / "world_files/datapacks/pack.zip", "pack");
    StandInPlugin plugin{paths(), "companion"};
    // The script blocks in `read` and creates its file once that returns. While the file is
    // absent, the launcher still holds the hook's input open.
    plugin.recording("on_instance_stop")
        .script("while_instance_launch", R"(read -r line; touch "$dir/input ended"; result null)");
    launch_game();
    // The world appears only after the game has started, so the datapack can reach it only if the
    // launcher is still watching.
    create_folders(game_dir() / "saves/New world");
    EXPECT_TRUE(eventually([&] { return path_exists(game_dir() / "saves/New world/datapacks/pack.zip"); }));
    EXPECT_FALSE(path_exists(plugin.folder() / "input ended"));

    const auto ended = quit_game("exit 3");
    // The same 3 comes from a game that exits with 1, in the next test: it is the launcher's
    // status for a game that ended badly, not the game's own code passed on.
    EXPECT_EQ(ended.status, 3) << ended.error;
    EXPECT_THAT(ended.output, HasSubstr("echo: exit 3"));
    EXPECT_THAT(plugin.calls("on_instance_stop"), SizeIs(1));
    EXPECT_THAT(read_file(paths().internal / "running_instances.json"), Not(HasSubstr(R"("main")")));
}

// A game that ends badly, or a JVM that refuses to start it, is no success: its code is told, with its last
// lines, and the status says so.
TEST_F(Program, SaysHowTheGameEndedAndEndsWithAStatusThatTellsIt) {
    // The JVM refuses this option before any game code runs, so there is no console to type into,
    // and the test uses launch() instead of launch_game().
    configure(R"({"launch": {"args": {"jvm": "-XX:+NoSuchOptionAnywhere"}}})");
    const auto refused = launch();
    EXPECT_EQ(refused.status, 3) << refused.error;
    // The output and the log must each tell the whole story, so they are checked separately.
    for (const auto& shown : {refused.output + refused.error, log()})
        EXPECT_THAT(shown,
                    AllOf(HasSubstr("Stopped (exit code 1)"),
                          HasSubstr("Unrecognized VM option 'NoSuchOptionAnywhere'"),
                          Not(HasSubstr("Stopped (exit code 0)"))));

    // Goes back to the default settings. With the refused option still there, the next game would
    // not start either.
    configure();
    launch_game();
    const auto failed = quit_game("fail");
    EXPECT_EQ(failed.status, 3) << failed.error;
    // The lines of the stack trace must arrive in order and with their tabs, up to the very last
    // one.
    EXPECT_THAT(failed.output + failed.error,
                AllOf(HasSubstr("Stopped (exit code 1)\nThe game's last lines:\n"),
                      HasSubstr("told to fail\n\tat standin.Game.failDeeply(Game.java:76)\n"
                                "\tat standin.Game.failDeeply(Game.java:75)\n\t... 40 more\n")));

    launch_game();
    const auto quit = quit_game();
    EXPECT_EQ(quit.status, 0) << quit.error;
    EXPECT_THAT(quit.output + quit.error, HasSubstr("Stopped (exit code 0)"));
}

TEST_F(Program, ThatFailsSaysWhyOnStandardErrorAndInTheLog) {
    web.spoil(StandInMojang::game_jar_url(), Fault::Corrupt);
    // Takes away the stored login, so that a launch needs the sign-in that is refused below.
    remove_path(paths().auth);
    microsoft.refuse_polls({"access_denied"});
    // The order of the table is part of the test: the last two entries are the same command, and
    // the reason changes because of what the run before it met.
    const std::pair<platform::Command, const char*> failures[] = {
        {program({"--launch", "nothing"}), "There is no instance 'nothing': check its id"},
        {launch_command({"--account", "nobody"}), "Chosen account does not exist"},
        {launch_command(), "Downloaded client game jar failed its hash check"},
        {launch_command(), "The sign-in was declined in the browser"},
    };
    for (const auto& [command, reason] : failures) {
        const auto ended = run(command);
        // The status tells the kinds of failure apart: 1 when the launcher could not do its work,
        // 2 for a wrong command line, as at the end of this test, and 3 for a game that ended
        // badly.
        EXPECT_EQ(ended.status, 1) << reason;
        EXPECT_THAT(ended.error, AllOf(StartsWith("Error: "), HasSubstr(reason)));
        // Both streams are counted together, so a reason that is printed once to each would fail.
        EXPECT_EQ(count_of(reason, ended.output + ended.error), 1) << ended.output << ended.error;
        EXPECT_THAT(log(), HasSubstr(reason));
    }
    EXPECT_THAT(running(), IsEmpty());

    const auto misspelt = launch({"--acount", "me"});
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_THAT(misspelt.error, HasSubstr("--acount"));
}

TEST_F(Program, StartsAnOldVersionWithThisSystemsNatives) {
    configure(fmt::format(R"({{"version": "{}"}})", StandInMojang::old_version));
    const auto report = launch_game();
    // If the property was not given, this is the path "missing", under which no library is found,
    // and the check below fails with the game's report.
    const auto natives = to_path(property_of(report, "java.library.path"));
    EXPECT_TRUE(path_exists(natives / (is_windows ? "sound.dll" : "libsound.so"))) << report.text;
    EXPECT_THAT(report.text, Not(HasSubstr("${")));
}

TEST_F(Program, RefusesATamperedLibraryAndLeavesNothingOfIt) {
    web.spoil(StandInMojang::library_url("org/example/logger/1.0/logger-1.0.jar"), Fault::Corrupt);
    const auto ended = launch();
    EXPECT_EQ(ended.status, 1);
    EXPECT_THAT(ended.error, HasSubstr("org.example:logger:1.0 failed its hash check"));
    EXPECT_THAT(running(), IsEmpty());
    std::vector<std::string> left;
    // Searches all of the internal folder by file name, so a partial or renamed download that
    // still has "logger" in its name is caught too. Folders do not count.
    for (const auto& entry : fs::recursive_directory_iterator{paths().internal})
        if (!entry.is_directory() && contains(to_utf8(entry.path().filename()), "logger"))
            left.push_back(to_utf8(entry.path()));
    EXPECT_THAT(left, IsEmpty());
}

/// Gives the game arguments that need quoting, through a plugin's program, started as it is or by a
/// script.
void expect_arguments_to_arrive(Program& user, bool through_script) {
    // Each of these is broken by a different mistake in quoting: spaces split, quotes vanish, "%"
    // and "&" mean something to cmd.exe, and the last needs Unicode to survive.
    std::vector<std::string> arguments{"two words", R"("quoted")", "100%", "this&that", "بازی کن"};
    // Wine's cmd.exe expands once more the text that a batch file's "%*" stands for, which Windows's does
    // not, and so drops a lone "%" that Windows passes on.
    if (through_script && test::under_wine())
        std::erase(arguments, "100%");
    StandInPlugin{user.paths(), "arguer"}.arguments_to_game(arguments, through_script);
    // Compares a run of neighbouring arguments, so one that is split, dropped or moved shows up.
    EXPECT_THAT(arguments_like(user.launch_game(), arguments), ElementsAreArray(arguments));
}

TEST_F(Program, TakesArgumentsForTheGameFromAPluginProgramAsTheyWereGiven) {
    expect_arguments_to_arrive(*this, false);
}

TEST_F(Program, TakesArgumentsForTheGameFromAPluginScriptAsTheyWereGiven) {
    expect_arguments_to_arrive(*this, true);
}

TEST_F(Program, RunsAWebAssemblyHookOnTheNodeJsThatItFinds) {
    // The hook's answer adds an argument and its value to the game's command line, so seeing them
    // there proves that the hook ran and was heard.
    answering_wasm_plugin(paths(), "tuner", "on_instance_setup", R"({"game_args": ["--tuned", "yes"]})");
    EXPECT_EQ(launch_game().value_of("--tuned"), "yes");
}

// The runtime gives advice about a file through a native helper on Linux, and through its own on Windows.
TEST_F(Program, RunsAWebAssemblyHookThatGivesAdviceAboutAFile) {
    answering_wasm_plugin(paths(),
                          "reader",
                          "on_instance_setup",
                          R"({"game_args": ["--advised", "yes"]})",
                          "advises_about_its_file");
    EXPECT_EQ(launch_game().value_of("--advised"), "yes");
}

TEST_F(Program, EndsARunningGameThroughItsEntry) {
    launch_game();
    // The entry is kept in a copy, because it is gone from the list by the time the test asks
    // whether the game is alive.
    const auto game = running().front();
    launcher::kill_running_instance(game, paths(), output);
    EXPECT_TRUE(eventually([&] { return !game.is_alive(); }));
    EXPECT_THAT(running(), IsEmpty());
}

TEST_F(Program, LaunchesAnInstanceFromTheScriptThatItLeaves) {
    // Any start leaves the script.
    run(program({"--launch", "nothing"}));
    const auto script =
        to_utf8(paths().internal / (is_windows ? "launch_instance.bat" : "launch_instance.sh"));
    // As a shortcut would run it.
    const auto through_script = [&](const std::string& instance) {
        // A batch file is run by cmd, and the other script is handed to sh, so it needs no
        // executable permission.
        return is_windows ? platform::Command{.program = "cmd", .arguments = {"/c", script, instance}}
                          : platform::Command{.program = "sh", .arguments = {script, instance}};
    };
    // Its status and reason are the program's, which it waits for.
    const auto failed = run(through_script("nosuch"));
    EXPECT_EQ(failed.status, 1) << failed.error;
    EXPECT_THAT(failed.error, HasSubstr("There is no instance 'nosuch': check its id"));

    Started started{through_script("main")};
    // Waits for a game or for the script to let go, whichever comes first, so that a failed start
    // does not use up the whole wait.
    ASSERT_TRUE(eventually([&] { return !running().empty() || started.has_let_go(); }));
    const auto games = running();
    // GoogleTest evaluates the message only when the assertion fails. Otherwise wait() would block
    // here on a game that nobody has told to exit.
    ASSERT_THAT(games, SizeIs(1)) << started.wait().error;
    EXPECT_EQ(report_of(games.front()).value_of("--username"), StandInMicrosoft::player_name);

    type(games.front(), "exit");
    const auto ended = started.wait();
    EXPECT_EQ(ended.status, 0) << ended.error;
    EXPECT_THAT(ended.output, HasSubstr("echo: exit"));
    EXPECT_THAT(running(), IsEmpty());
}

// Run by a player at a console, the script shows there what a file would get, to the game's end.
TEST_F(Program, ShowsTheGameToItsEndInTheConsoleThatTheScriptRanIn) {
    run(program({"--launch", "nothing"}));
    const auto script =
        to_utf8(paths().internal / (is_windows ? "launch_instance.bat" : "launch_instance.sh"));
    // The console run lasts as long as the game, so it needs a thread of its own while this one
    // types. The policy is named because a deferred task would not start before get(), and the
    // wait below would then see neither a game nor a result.
    auto shown = std::async(std::launch::async, [&] {
        return run_in_console(is_windows ? fmt::format("\"{}\" main", script)
                                         : fmt::format("sh '{}' main", script));
    });
    ASSERT_TRUE(eventually([&] {
        // A wait of zero seconds only asks whether the script has already ended.
        return !running().empty() || shown.wait_for(std::chrono::seconds{0}) == std::future_status::ready;
    }));
    const auto games = running();
    // A future gives its result once. This get() runs only on failure, and the assertion then
    // leaves the test before the one below.
    ASSERT_THAT(games, SizeIs(1)) << shown.get().text;
    report_of(games.front());
    type(games.front(), "fail");
    const auto ended = shown.get();
    EXPECT_EQ(ended.status, 3) << ended.text;
    EXPECT_THAT(ended.text,
                AllOf(HasSubstr("echo: fail"),
                      HasSubstr("Stopped (exit code 1)"),
                      HasSubstr("The game's last lines:"),
                      HasSubstr("told to fail")));
}

TEST_F(Program, FindsJavaWhereThePlayerOrTheSystemPutIt) {
    struct Way {
        // Names the way in the failure message, as the same checks run for each.
        std::string_view name;
        fs::path runtime;
        // Already JSON, since it is put into the configuration unchanged: either a quoted path or
        // the word "system" in quotes.
        std::string setting;
        std::optional<std::string> java_home;
    };
    const auto mine = profile.root() / "my java";
    const auto home = profile.root() / "jdk-21";
    std::vector<Way> ways{
        {"the instance's setting", mine, json::to_text(to_utf8(mine)), std::nullopt},
        {"JAVA_HOME", home, R"("system")", to_utf8(home)},
    };
    // Only there is the system's folder a throwaway one.
    if (is_windows)
        ways.push_back({"the system's folder", to_path(system.java_folder) / "jdk-21", R"("system")", ""});
    for (const auto& way : ways) {
        // The system's folder is shared by the later tests of this program: a runtime left there by a failure
        // would be found by them.
        const LeftAsFound placed{way.runtime};
        // Made anew in each round of the loop, so one way's variable does not help the next way to
        // find its Java.
        const ScopedVariable java_home{"JAVA_HOME", way.java_home};
        // Builds the least that counts as a runtime: a java program in "bin", marked executable,
        // and the release file below.
        write_file(way.runtime / "bin" / to_path(fmt::format("java{}", system.executable_suffix)),
                   java_program(),
                   executable_file);
        // The version that it says it is, whatever JVM it runs.
        write_file(way.runtime / "release", "JAVA_VERSION=\"21.0.1\"\n");
        configure(fmt::format(R"({{"launch": {{"java": {}}}}})", way.setting));
        launch_game();
        // Windows keeps a running program's file.
        end_games();
        remove_path(way.runtime);
        // With the runtime removed, the same settings must fail. This proves that the launch above
        // used this runtime and not another one on the machine.
        EXPECT_THAT(launch().error, HasSubstr("Java")) << way.name;
    }
}

// A window has no standard error to show, so the log says it too; a terminal is told once.
TEST_F(Program, NamesADamagedSettingsFileInTheLogAsWell) {
    // Where this system's program looks for it.
    const auto settings = platform::home_folder() / ".zorv.json";
    // JSON that breaks off after a key, which gives the "EOF while parsing" below.
    write_file(settings, "{\"link_method\": ");
    const auto problem =
        fmt::format("The file \"{}\" is damaged; fix or delete it: EOF while parsing", shown_path(settings));

    const auto ended = run(program({"--launch", "nothing"}));

    EXPECT_THAT(log(), HasSubstr(problem));
    // Finds the message once and then searches again from just after its start, so a second copy
    // on standard error fails the test.
    const auto told = ended.error.find(problem);
    EXPECT_NE(told, std::string::npos) << ended.error;
    EXPECT_EQ(ended.error.find(problem, told + 1), std::string::npos) << ended.error;
}

TEST_F(Program, ListsPackageChangesThatNobodyCanConfirmAndFails) {
    StandInRepository repository{web};
    repository.add_mod("lamp");
    configure(R"({"packages": ["shop:lamp"]})");
    use_repository(repository.url());

    // Nobody is there to answer, so the launcher must list the changes and stop rather than go
    // ahead or wait.
    const auto ended = launch();
    EXPECT_EQ(ended.status, 1);
    EXPECT_THAT(ended.output, AllOf(HasSubstr("Package changes:"), HasSubstr("lamp")));
    EXPECT_THAT(ended.error,
                HasSubstr("The package changes of instance main need confirming once in the window: open the "
                          "launcher, play main there and confirm them. Nothing has been changed."));
    EXPECT_THAT(ended.error, Not(HasSubstr("Package update aborted")));
    // The refusal comes before anything is installed, so not even the folder for mods exists.
    EXPECT_FALSE(path_exists(game_dir() / "mods"));
    EXPECT_THAT(running(), IsEmpty());

    // Confirmed once through an update, the same packages need no further question, and the launch
    // works with the web switched off.
    output.answer_yes_no(true);
    update(UpdateDepth::Full);
    web.set_offline(true);
    launch_game();
}

TEST_F(Program, ListsAMissingManualFileWithItsAddressAndTakesItOnceItIsThere) {
    if (is_windows)
        GTEST_SKIP() << "Windows's Downloads folder follows no variable, so it cannot be a throwaway one";
    StandInRepository repository{web};
    // A manual file is not downloaded by the launcher: the player fetches it from the address, and
    // it is taken from the downloads folder.
    repository.add_declarative("rare", R"({"addons": {"mod": {"kind": "mod", "versions": [
        {"is_manual": true, "version": "1", "filename": "rare.jar", "url": "https://site.example/rare"}]}}})");
    configure(R"({"packages": ["shop:rare"]})");
    use_repository(repository.url());
    write_file(profile.downloads() / "rare.jar", "rare");
    output.answer_yes_no(true);
    update(UpdateDepth::Full);

    // As on another machine, to which only the instance was copied.
    remove_path(paths().internal);
    // This fails although rare.jar was put into the downloads folder above, so the update must
    // have taken it out of there, and the copy it kept went with the internal folder.
    const auto ended = launch();
    EXPECT_EQ(ended.status, 1);
    EXPECT_THAT(ended.error, HasSubstr("rare.jar: https://site.example/rare"));

    // Putting the file back is all the player has to do: the next launch takes it without another
    // update.
    write_file(profile.downloads() / "rare.jar", "rare");
    launch_game();
}

} // namespace
} // namespace zorv::test
