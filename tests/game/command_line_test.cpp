#include "game/command_line.h"

#include "base/text.h"
#include "game/classpath.h"
#include "support/game/game_services.h"

#include <gmock/gmock.h>

namespace zorv::game {
namespace {

using enum QuickPlay::Kind;
using test::StandInMojang;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

struct CommandLine : testing::Test, test::GameServices {
    platform::Command command(std::string_view id, const platform::System& system = platform::linux_system) {
        const auto version =
            new_game_files().get_version_info({.id = std::string{id}}, UpdateDepth::Shallow, output.job());
        const LaunchableInstance instance{settings, version, "java", "CLASSPATH"};
        return build_launch_command(instance, player, Paths{"config", "data"}, system, output);
    }

    std::string line(std::string_view id, const platform::System& system = platform::linux_system) {
        return replace_all(join(command(id, system).arguments, "|"), "\\", "/");
    }

    InstanceSettings settings{.game_dir = "game"};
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
    EXPECT_EQ(
        line(StandInMojang::old_version),
        "-Djava.library.path=data/internal/versions/0.9 Classic/natives|-cp|CLASSPATH|standin.Game|"
        "--server|example.org|--port|25566|--username|Alex|--session|token:TOKEN:UUID|--version|0.9 Classic|"
        "--gameDir|game|--assetsDir|data/internal/assets/virtual/legacy|--userProperties|{}");

    settings.options.quick_play = {Realm, "7"};
    command(StandInMojang::old_version);
    EXPECT_TRUE(output.has_shown("Realm Quick Play has no effect before 23w14a (1.20)"));
}

TEST_F(CommandLine, OfTheOldestVersionsBeginsWithTheNameAndSession) {
    settings.options.game_args = {"--mine"};
    const ClientMeta meta{.arguments = "${auth_player_name} ${auth_session} --gameDir ${game_directory}",
                          .main_class = "Main"};
    auto version = new_game_files().get_version_info(
        {.id = std::string{StandInMojang::old_version}}, UpdateDepth::Shallow, output.job());
    version.meta = std::make_shared<const ClientMeta>(meta);

    const auto built = build_launch_command(
        {settings, version, "java", "CLASSPATH"}, player, paths(), platform::linux_system, output);
    EXPECT_THAT(join(built.arguments, "|"), EndsWith("|Main|Alex|token:TOKEN:UUID|--mine|--gameDir|game"));
}

TEST_F(CommandLine, NeverFillsAPlaceholderThatAValueBroughtIn) {
    settings.options.quick_play = {Server, "${auth_access_token}.example.org", 1};
    EXPECT_THAT(line(StandInMojang::new_version),
                EndsWith("--quickPlayMultiplayer|${auth_access_token}.example.org:1"));
}

TEST_F(CommandLine, LeavesEmptyWhatTheAccountLacks) {
    player = {.user_type = "legacy", .name = "Alex", .uuid = "UUID"};
    EXPECT_THAT(line(StandInMojang::new_version), EndsWith("--accessToken||--xuid||--userType|legacy"));
    EXPECT_THAT(command(StandInMojang::old_version).arguments, Contains(""));
}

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
    EXPECT_THAT(build_classpath(libraries, loader, "game.jar"),
                ElementsAre("asm-tree-9.1.jar", "a.jar", "y/asm-9.10.jar", "game.jar"));

    loader.exclude_game_jar = true;
    EXPECT_THAT(build_classpath({}, loader, "game.jar"), ElementsAre("a.jar", "y/asm-9.10.jar"));
}

} // namespace
} // namespace zorv::game
