#include "game/launch_command.h"

#include "base/files.h"
#include "base/text.h"
#include "game/classpath.h"
#include "platform/command_limits.h"
#include "support/base/failure_of.h"
#include "support/game/game_services.h"
#include "support/game/stand_in_game.h"
#include "support/platform/not_unicode.h"
#include "support/platform/on_windows.h"
#include "support/platform/patience.h"
#include "support/platform/temporary_folder.h"

#include <fmt/core.h>

#include <gmock/gmock.h>

namespace zorv::game {
namespace {

using enum QuickPlay::Kind;
using test::StandInMojang;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

// Settings and player are read anew at each call of `command`, so a test may change them between
// two calls.
struct CommandLine : testing::Test, test::GameServices {
    platform::Command command(std::string_view id, const platform::System& system = platform::linux_system) {
        const auto version =
            new_game_files().get_version_info({.id = std::string{id}}, UpdateDepth::Shallow, output.job());
        // "java" and "CLASSPATH" are mere markers, and the folders below are relative, so that the
        // expected lines are the same on every machine.
        const LaunchableInstance instance{settings, version, "java", "CLASSPATH"};
        return build_launch_command(instance, player, Paths{"config", "data"}, system, output);
    }

    // The bar shows where one argument ends, which a space would hide in "My world". Backslashes
    // are turned so that one expected text serves every host. The program itself is not part of
    // the line.
    std::string line(std::string_view id, const platform::System& system = platform::linux_system) {
        return replace_all(join(command(id, system).arguments, "|"), "\\", "/");
    }

    InstanceSettings settings{.game_dir = "game"};
    // The values all differ, so that one put in another's place would show in the line.
    Player player{"msa", "Alex", "UUID", "TOKEN", "XUID"};
};

TEST_F(CommandLine, OfANewVersionPutsThePlayersArgumentsBeforeTheVersions) {
    settings.options = {.jvm_args = {"-Dmine"},
                        .game_args = {"--mine"},
                        .min_memory = MemoryNum::parse("1g"),
                        .max_memory = MemoryNum::parse("2048M"),
                        .quick_play = {World, "My world"},
                        .resolution = WindowResolution{800, 600},
                        .use_log4j_config = true};
    settings.modifications = {
        .jvm_args = {"-Dloader"}, .game_args = {"--loader"}, .main_class_override = "Loader"};

    // In both halves the player's arguments come first, then the loader's, then the rest. The
    // memory sizes keep their number and get a small unit letter: "2048M" becomes `-Xmx2048m`, not
    // `2g`. The loader's main class stands where the version's own would be.
    EXPECT_EQ(
        line(StandInMojang::new_version, platform::windows_system),
        "-Dmine|-Dloader|-Xms1g|-Xmx2048m|-Dlog4j.configurationFile=data/internal/versions/9.1/logging.xml|"
        "-Dstandin.system=windows|-Djava.library.path=data/internal/versions/9.1/natives|"
        "-Dminecraft.launcher.brand=Zorv Launcher|-cp|CLASSPATH|Loader|--mine|--loader|"
        "--username|Alex|--version|9.1|--gameDir|game|--assetsDir|data/internal/assets|--assetIndex|9.1|"
        "--uuid|UUID|--accessToken|TOKEN|--xuid|XUID|--userType|msa|--width|800|--height|600|"
        "--quickPlayPath|quickPlay/log.json|--quickPlaySingleplayer|My world");
}

TEST_F(CommandLine, OfAnOldVersionIsMadeFromItsOneLine) {
    settings.options.quick_play = {Server, "example.org", 25566};
    // Joining a server becomes `--server` and `--port` here, ahead of the version's own arguments,
    // and the session is one value made of the token and the UUID.
    EXPECT_EQ(
        line(StandInMojang::old_version),
        "-Djava.library.path=data/internal/versions/0.9 Classic/natives|-cp|CLASSPATH|standin.Game|"
        "--server|example.org|--port|25566|--username|Alex|--session|token:TOKEN:UUID|--version|0.9 Classic|"
        "--gameDir|game|--assetsDir|data/internal/assets/virtual/legacy|--userProperties|{}");

    // A realm cannot be expressed for this version, so the launch command is still built and only
    // the notice is checked.
    settings.options.quick_play = {Realm, "7"};
    command(StandInMojang::old_version);
    EXPECT_TRUE(output.has_shown("Realm Quick Play has no effect before 23w14a (1.20)"));
}

TEST_F(CommandLine, OfTheOldestVersionsBeginsWithTheNameAndSession) {
    settings.options.game_args = {"--mine"};
    // This line begins with two bare values, which the game tells apart by position. The player's
    // `--mine` must therefore come after them, and not before all of the version's arguments as it
    // does elsewhere.
    const ClientMeta meta{.arguments = "${auth_player_name} ${auth_session} --gameDir ${game_directory}",
                          .main_class = "Main"};
    auto version = new_game_files().get_version_info(
        {.id = std::string{StandInMojang::old_version}}, UpdateDepth::Shallow, output.job());
    // The metadata is held as a pointer to a constant object, so the test puts another object in
    // its place.
    version.meta = std::make_shared<const ClientMeta>(meta);

    const auto built = build_launch_command(
        {settings, version, "java", "CLASSPATH"}, player, paths(), platform::linux_system, output);
    EXPECT_THAT(join(built.arguments, "|"), EndsWith("|Main|Alex|token:TOKEN:UUID|--mine|--gameDir|game"));
}

// The server's address contains the text of a placeholder. Filling the line again after the
// address went in would put the player's token into it, so the address must come out unchanged,
// with only its port added.
TEST_F(CommandLine, NeverFillsAPlaceholderThatAValueBroughtIn) {
    settings.options.quick_play = {Server, "${auth_access_token}.example.org", 1};
    EXPECT_THAT(line(StandInMojang::new_version),
                EndsWith("--quickPlayMultiplayer|${auth_access_token}.example.org:1"));
}

TEST_F(CommandLine, LeavesEmptyWhatTheAccountLacks) {
    player = {.user_type = "legacy", .name = "Alex", .uuid = "UUID"};
    // A missing value stays as an empty argument. Were it dropped, `--accessToken` would take
    // `--xuid` for its value, and all that follows would shift.
    EXPECT_THAT(line(StandInMojang::new_version), EndsWith("--accessToken||--xuid||--userType|legacy"));
    EXPECT_THAT(command(StandInMojang::old_version).arguments, Contains(""));
}

/// The messages of what `work` throws, outermost first, with the sentence for the player in its place.
template <std::invocable Work>
std::vector<std::string> chain_of(Work&& work) {
    // Work that throws nothing gives the single message "no failure", so success can be compared
    // like any other chain.
    auto chain = attempt(std::forward<Work>(work)).value_or(Error{"no failure"}).chain();
    for (auto& message : chain)
        if (message.starts_with("The path "))
            message = "(the path)";
    return chain;
}

// Java would be handed another file than the one named, or none.
TEST_F(CommandLine, RefusesALoggingConfigurationWhosePathIsNoText) {
    settings.options.use_log4j_config = true;
    const auto version = new_game_files().get_version_info(
        {.id = std::string{StandInMojang::new_version}}, UpdateDepth::Shallow, output.job());
    // The logging file lies under the data folder, so a folder name that is not Unicode is enough
    // to make its path impossible to write as text.
    const auto built = [&](const fs::path& data) {
        build_launch_command({settings, version, "java", "CLASSPATH"},
                             player,
                             Paths{"config", data},
                             platform::linux_system,
                             output);
    };
    EXPECT_THAT(chain_of([&] { built(test::not_unicode_name()); }),
                ElementsAre("Failed to generate side-specific launch properties",
                            "(the path)",
                            "Failed to convert logging path to a string"));
    // The same settings with an ordinary folder succeed, which shows that the path caused the
    // refusal.
    EXPECT_THAT(chain_of([&] { built("data"); }), ElementsAre("no failure"));
}

// Built from the inside out: `java` is wrapped by the player's `a -a`, then by the loader's `b`,
// then by its `c -c`, whose program becomes that of the whole command. Without the default
// arguments, only the player's own follow `java`.
TEST_F(CommandLine, HasTheLastWrapperOutermost) {
    settings.options = {
        .jvm_args = {"-jar"}, .game_args = {"own.jar"}, .wrapper = WrapperCommand{"a", {"-a"}}};
    settings.modifications = {.wrappers = {{"b"}, {"c", {"-c"}}}, .exclude_default_args = true};
    const auto wrapped = command(StandInMojang::new_version);
    EXPECT_EQ(wrapped.program, "c");
    EXPECT_THAT(wrapped.arguments, ElementsAre("-c", "b", "a", "-a", "java", "-jar", "own.jar"));
}

TEST(Classpath, HoldsEachEntryOnceAndOnlyTheNewestAsm) {
    const LibraryFile libraries[] = {
        {.path = "asm-9.9.jar"}, {.path = "asm-tree-9.1.jar"}, {.path = "a.jar"}};
    LaunchModifications loader{
        .classpath_extension = {"a.jar", "x/asm-9.10.jar", "y/asm-9.10.jar", "asm-9.3.jar"}};
    // Versions are compared by number, so 9.10 beats 9.9 and the 9.3 that comes last. Of the two
    // equal 9.10 the later is kept. `asm-tree` is another library and stays, `a.jar` is kept where
    // it came first, and the game's own file ends the list.
    EXPECT_THAT(build_classpath(libraries, loader, "game.jar"),
                ElementsAre("asm-tree-9.1.jar", "a.jar", "y/asm-9.10.jar", "game.jar"));

    loader.exclude_game_jar = true;
    // With no libraries given, the loader's `a.jar` is no longer a duplicate and is kept.
    EXPECT_THAT(build_classpath({}, loader, "game.jar"), ElementsAre("a.jar", "y/asm-9.10.jar"));
}

TEST(Classpath, RefusesAPathThatIsNoText) {
    const LibraryFile libraries[] = {{.path = "a.jar"}, {.path = test::not_unicode_name()}};
    // A bad library path gets an outer message about the library list, which the game's own file
    // below does not.
    EXPECT_THAT(chain_of([&] { build_classpath(libraries, {}, "game.jar"); }),
                ElementsAre("Failed to extract classpath from game library list",
                            "(the path)",
                            "Failed to convert path to a string"));
    EXPECT_THAT(chain_of([&] { build_classpath({}, {}, test::not_unicode_name()); }),
                ElementsAre("(the path)", "Failed to convert path to a string"));
    // Only the beginning and the end are compared, since between them stands the name that is not
    // Unicode text.
    const auto sentence =
        test::player_sentence_of([&] { build_classpath({}, {}, "data" / test::not_unicode_name()); });
    EXPECT_THAT(sentence, testing::StartsWith("The path data"));
    EXPECT_THAT(
        sentence,
        testing::EndsWith(
            "holds a name that is not Unicode text, which Java cannot be given: rename that folder or file"));
}

// A modpack's 250 libraries under a Windows user's data folder, against Windows's own limits.
struct LongClasspath : testing::Test {
    /// Entries of about `length` characters, `count` of them.
    std::string classpath_of(std::size_t count, std::size_t length = 190) const {
        std::vector<std::string> entries;
        for (std::size_t index = 0; index < count; ++index) {
            // The 40 covers the folders below the data folder (32 characters), the hyphen, ".jar"
            // and an index of three digits. With the default length, entries thus have 188, 189 or
            // 190 characters. A length below the data folder's plus 40 would wrap round, as the
            // subtraction is unsigned.
            const auto name = fmt::format("{}-{}.jar", index, std::string(length - data.size() - 40, 'n'));
            entries.push_back(data + "/internal/libraries/org/example/" + name);
        }
        return join(entries, ";");
    }

    // The classpath is argument 2 and the main class argument 3, which tests below rely on. The
    // working folder lies three levels below the data folder, so a relative entry starts with
    // "../../../".
    platform::Command command_with(const std::string& classpath, std::string game_argument = "--demo") const {
        return {.program = "java.exe",
                .arguments =
                    {"-Xmx2G", "-cp", classpath, "net.minecraft.client.main.Main", std::move(game_argument)},
                .directory = to_path(data + "/instances/pack/.minecraft")};
    }

    FittedCommand fit(const std::string& classpath, std::uint16_t java,
                      std::string game_argument = "--demo") const {
        return fit_classpath(command_with(classpath, std::move(game_argument)),
                             classpath,
                             java,
                             "args.txt",
                             platform::windows_system);
    }

    const std::string data = "/Users/Player/AppData/Roaming/zorv/zorv/data";
};

TEST_F(LongClasspath, FitsOnTheCommandLineAsItIsOrInAFileFromJava9) {
    const auto short_one = classpath_of(3);
    // Three entries make only 566 characters, so nothing may be changed.
    EXPECT_EQ(fit(short_one, 17).command.arguments, command_with(short_one).arguments);

    const auto modpack = classpath_of(250);
    ASSERT_GT(modpack.size(), 32'767);
    // The 250 entries come to 47639 characters. From Java 9 on, `-cp` and its value can be
    // replaced by one argument that names a file.
    const auto fitted = fit(modpack, 17);
    EXPECT_THAT(fitted.command.arguments,
                ElementsAre("-Xmx2G", "@args.txt", "net.minecraft.client.main.Main", "--demo"));
    // Fitting only returns the file's text; writing it is left to the caller.
    EXPECT_EQ(fitted.argument_file, "-cp \"" + modpack + "\"\n");
    EXPECT_EQ(platform::find_overlong(fitted.command, platform::windows_system), std::nullopt);
    EXPECT_NO_THROW(check_classpath_fits(modpack, "/", 17, platform::windows_system));
}

TEST_F(LongClasspath, ForJava8IsRelativeToTheGameFolderOrInTheVariable) {
    // Java 8 reads no argument file. These 200 entries have 38089 characters, and each loses 36
    // when "../../.." replaces the data folder, which leaves 30889 and so fits. With 250 entries
    // even the relative form would be too long.
    const auto modpack = classpath_of(200);
    ASSERT_GT(modpack.size(), 32'767);
    const auto relative = fit(modpack, 8);
    ASSERT_EQ(relative.command.arguments.size(), 5);
    const auto entries = split(relative.command.arguments[2], ";");
    ASSERT_EQ(entries.size(), 200);
    // Compared as paths, so that the kind of slash does not matter.
    EXPECT_EQ(to_path(entries[0]),
              to_path("../../../internal/libraries/org/example/") /
                  to_path(split(modpack, ";")[0]).filename());
    EXPECT_EQ(relative.argument_file, std::nullopt);
    EXPECT_EQ(platform::find_overlong(relative.command, platform::windows_system), std::nullopt);

    // What the rest of the line leaves too little room for goes in the variable, which Java reads without
    // "-cp".
    const auto in_variable = fit(modpack, 8, std::string(8'000, 'g'));
    EXPECT_THAT(in_variable.command.arguments,
                ElementsAre("-Xmx2G", "net.minecraft.client.main.Main", testing::SizeIs(8'000)));
    // The variable gets the shortened classpath too, not the original one.
    EXPECT_EQ(in_variable.command.environment.at("CLASSPATH"), relative.command.arguments[2]);

    // In relative form these entries still take 105889 characters. Those, with 10 for
    // "CLASSPATH=", less the 32766 allowed, give the 73133 of the message.
    const auto too_long = classpath_of(400, 300);
    const std::string message = "The classpath is 73133 characters too long for Java 8, which takes at most "
                                "32766 on this system's command "
                                "line or in its CLASSPATH variable; Java 9 and later take any length";
    EXPECT_EQ(test::failure_of([&] { fit(too_long, 8); }), message);
    // The check made ahead of a launch must refuse with the same words as the fitting itself.
    EXPECT_EQ(test::failure_of([&] {
                  check_classpath_fits(
                      too_long, data + "/instances/pack/.minecraft", 8, platform::windows_system);
              }),
              message);
}

// Java itself is what reads the file, here the stand-in for it, under the system's real cap.
TEST_F(LongClasspath, ReachesJavaWholeAndInOrder) {
    const test::TemporaryFolder folder;
    const auto modpack = classpath_of(250);
    const auto file = folder / "classpath.txt";
    auto command = command_with(modpack, "--exit");
    command.program = to_utf8(test::stand_in_java());
    command.directory = folder.path();
    command.arguments.erase(command.arguments.begin() + 3);
    command.arguments.insert(command.arguments.begin() + 3, std::string{test::stand_in_game_class});
    const auto fitted = fit_classpath(command, modpack, 17, file, platform::host_system());
    // A host that takes the classpath as it is needs no file. Otherwise it must be written before
    // the start, since Java opens it at once.
    if (fitted.argument_file)
        write_file(file, *fitted.argument_file);

    auto game = platform::Child::spawn(fitted.command, {.output = platform::Stream::Pipe});
    // Read to the end before the exit is awaited, because a game that fills the pipe would
    // otherwise wait for a reader and not end.
    const auto report = test::GameReport{test::read_to_end(game.output(), "the game's output to end")};
    EXPECT_EQ(test::exit_code_of(game, "the game to exit"), 0);
    EXPECT_EQ(join(report.all("classpath"), ";"), modpack);
}

// The real JVM reads the argument file and resolves the relative classpath: a stand-in would only agree with
// us.
struct ClasspathOnRealJava : testing::Test {
    void SetUp() override {
        ZORV_SKIP_UNDER_WINE("The only JVM under Wine is the host's, which does not read Windows's paths");
    }

    /// Runs the stand-in game on `classpath` (which must hold it) from `directory`, in the form that fits a
    /// system that takes no argument as long as the whole classpath.
    test::GameReport run(const std::string& classpath, std::uint16_t java_major, const fs::path& directory) {
        auto system = platform::host_system();
        // One less than the classpath needs, so that it can never be passed unchanged, whatever
        // the host allows. An empty classpath would wrap round to the largest number.
        system.longest_text = classpath.size() - 1;
        const platform::Command command{
            .program = to_utf8(test::real_java()),
            .arguments = {"-cp", classpath, std::string{test::stand_in_game_class}, "--exit"},
            .directory = directory};
        const auto file = folder / "classpath.txt";
        const auto fitted = fit_classpath(command, classpath, java_major, file, system);
        // Without this, a classpath passed on unchanged would let the tests succeed without trying
        // any of the shortened forms.
        EXPECT_NE(fitted.command.arguments, command.arguments);
        if (fitted.argument_file)
            write_file(file, *fitted.argument_file);

        auto game = platform::Child::spawn(
            fitted.command, {.output = platform::Stream::Pipe, .error = platform::Stream::Pipe});
        test::GameReport report{test::read_to_end(game.output(), "the game's output to end")};
        EXPECT_EQ(test::exit_code_of(game, "the game to exit"), 0)
            << test::read_to_end(game.error(), "errors");
        return report;
    }

    const test::TemporaryFolder folder;
};

TEST_F(ClasspathOnRealJava, KeepsLineBreaksInItsPathsInTheArgumentFile) {
    // What follows a line break would be the JVM's options and its main class.
    const std::string entries[] = {to_utf8(folder / "a\nbreak.jar"),
                                   to_utf8(folder / "b\r-Dstandin.injected=yes\r\n.jar"),
                                   to_utf8(folder / "c \"quoted\" \\ # ü.jar"),
                                   to_utf8(test::stand_in_game_jar())};
    const auto classpath = join(entries, platform::host_system().classpath_separator);
    const auto report = run(classpath, 17, folder.path());

    for (const auto& entry : entries)
        EXPECT_THAT(report.text, testing::HasSubstr("classpath: " + entry + "\n"));
    // Had the line break in the second name split the argument, its middle part would have reached
    // the JVM as an option that sets this property.
    EXPECT_THAT(report.all("property"), testing::Not(Contains(testing::StartsWith("standin.injected"))));
}

// By name, "../../.." from the game folder leads to `data`. The system follows the link first and
// starts from `big/main/.minecraft`, so the same steps end one level higher, in `folder`. The
// entry must then go on through "data/libraries", or the JVM would not find the library.
TEST_F(ClasspathOnRealJava, ForJava8IsRelativeToTheFolderThatAnInstanceLinksTo) {
    // The instance's folder lies elsewhere, through a link; a ".." from it leads up from where it really is.
    const auto data = folder / "data";
    const auto library = data / "libraries/standin.jar";
    create_folders(library.parent_path());
    fs::copy_file(test::stand_in_game_jar(), library);
    create_folders(folder / "big/main/.minecraft");
    create_folders(data / "instances");
    fs::create_directory_symlink(folder / "big/main", data / "instances/main");

    const auto report = run(to_utf8(library), 8, data / "instances/main/.minecraft");
    // A relative entry alone would prove little, but the game's class is in this very library, so
    // its report shows that the path was also resolved.
    EXPECT_THAT(report.all("classpath"), ElementsAre(testing::Not(testing::StartsWith("/"))));
    EXPECT_EQ(report.all("classpath").size(), 1);
}

} // namespace
} // namespace zorv::game
