/*
 * Builds instances from JSON settings and one shared template, and checks the finished values, the
 * warnings and the reasons for refusal. Settings pass through `Instance::from_config`, which
 * merges the templates, checks the id and turns text into typed values. Settings it cannot accept
 * make it fail, while a memory amount it cannot read is merely dropped and is named only when
 * `warn_of_settings_without_effect` is called.
 */
#include "launcher/instances/instance.h"

#include "config/ids.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"

#include <gmock/gmock.h>

namespace zorv::launcher {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Settings that derive from "base" get their type, version and a first package from it; those that
// do not must bring their own. The data folder is the relative path "data".
Instance build(std::string_view settings, std::string id = "mine") {
    const auto templates = json::read_text<config::TemplateConfigs>(
        R"({"base": {"type": "client", "version": "latest", "packages": ["modrinth:sodium"]}})");
    return Instance::from_config(
        std::move(id), json::read_text<config::InstanceConfig>(settings), templates, "data");
}

TEST(Instance, TurnsItsSettingsIntoReadyValues) {
    const auto instance = build(R"({
        "from": "base", "loader": "fabric@0.15+", "package_stability": "stable", "window": {"resolution": [8, 6]},
        "packages": [{"id": "iris@2", "stability": "latest", "optional": true}],
        "launch": {"args": {"jvm": " -a  -b", "game": ""}, "memory": {"min": "lots", "max": "2g"}, "java": "zulu"}})");

    // The version is stated only in the template, so this shows that "base" was merged in.
    EXPECT_EQ(instance.version.kind, game::MinecraftVersion::Kind::Latest);
    EXPECT_EQ(instance.loader, Loader::Fabric);
    EXPECT_EQ(instance.loader_version, VersionPattern::from_str("0.15+"));
    EXPECT_EQ(instance.game_dir, fs::path{"data"} / "instances" / "mine" / ".minecraft");
    // The original settings stay as the player wrote them, without the version that the template
    // supplied. Saving the merged form would freeze inherited values into the instance.
    EXPECT_EQ(instance.original_config.version, std::nullopt);

    // Arguments are split at runs of spaces, so the leading and the doubled space add no empty
    // argument, and an empty text gives none at all.
    EXPECT_THAT(instance.launch.jvm_args, ElementsAre("-a", "-b"));
    EXPECT_THAT(instance.launch.game_args, ElementsAre());
    // "lots" cannot be read, so it sets no bound and does not refuse the instance. The unit of the
    // maximum may be in either case.
    EXPECT_EQ(instance.launch.min_memory, std::nullopt);
    EXPECT_EQ(instance.launch.max_memory, game::MemoryNum::parse("2G"));
    EXPECT_EQ(instance.launch.java.source, game::JavaInstallationKind::Source::Zulu);
    EXPECT_EQ(instance.launch.resolution.value().width, 8);

    // The template's package comes first and the instance's own follows. The first states no
    // stability and takes "stable" from the instance, while the second keeps its own "latest".
    ASSERT_EQ(instance.packages.size(), 2);
    EXPECT_EQ(instance.packages[0].stability, PackageStability::Stable);
    EXPECT_EQ(instance.packages[1].req.text(), "iris@2");
    EXPECT_EQ(instance.packages[1].stability, PackageStability::Latest);
    EXPECT_TRUE(instance.packages[1].optional);
}

TEST(Instance, NamesAMemoryAmountThatSetsNoBound) {
    // A bare text stands for both bounds, so "4GB" is named once, as `launch.memory`; in an object
    // each bad bound gets its own message. "2 g" fails because of the space.
    const std::pair<std::string_view, std::vector<std::string>> cases[]{
        {R"("4GB")", {"'4GB' in `launch.memory` of instance 'mine' cannot be read"}},
        {R"({"min": "lots", "max": "2 g"})",
         {"'lots' in `launch.memory.min` of instance 'mine' cannot be read", "'2 g' in `launch.memory.max`"}},
        {R"({"min": "1g", "max": "4g"})", {}},
        {R"("4g")", {}},
    };
    for (const auto& [memory, shown] : cases) {
        test::RecordingOutput output;
        build(fmt::format(R"({{"from": "base", "launch": {{"memory": {}}}}})", memory))
            .warn_of_settings_without_effect(output);
        // An assertion and not an expectation, because the loop below indexes the lines and would
        // run past the end if there were too few.
        ASSERT_EQ(output.lines().size(), shown.size()) << memory;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_THAT(output.lines()[i],
                        AllOf(StartsWith("Warning: The memory amount"),
                              HasSubstr(shown[i]),
                              HasSubstr(": write a whole number with K, M or G at its end, such as \"4096M\" "
                                        "or \"4G\". Until then it sets no bound")));
    }
}

TEST(Instance, MayHaveAGameFolderOfItsOwnOrNone) {
    // The folder is taken as written and is not placed under "data".
    EXPECT_EQ(build(R"({"from": "base", "dir": "../games"})").game_dir, "../games");
    EXPECT_EQ(build(R"({"from": "base", "dir": "none"})").game_dir, std::nullopt);
    // Not the working folder, which is wherever the launcher was started.
    EXPECT_EQ(build(R"({"from": "base", "dir": ""})").game_dir,
              fs::path{"data"} / "instances" / "mine" / ".minecraft");
}

TEST(Instance, IsRefusedWithTheFirstReason) {
    // The order of the checks shows where several things are wrong: "{}" lacks both type and
    // version, and the type is named; a server is refused before its missing version is noticed.
    // In the last case 2048m equals 2g, and equal bounds are allowed.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"from": ["base", "gone"]})", "Derived template 'gone' does not exist"},
        {"{}", "Instance type was not specified"},
        {R"({"type": "server"})", "Server instances are not supported by Zorv Launcher"},
        {R"({"type": "client"})", "Instance is missing a Minecraft version"},
        {R"({"from": "base", "launch": {"memory": {"min": "4g", "max": "2048m"}}})",
         "Minimum memory must be less than or equal to maximum memory"},
        {R"({"from": "base", "launch": {"memory": {"min": "2048m", "max": "2g"}}})", "no failure"},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(test::failure_of([&] { build(refused.first); }), refused.second);
    // Ids keep to the rule that instances have always had, and name folders that this system can hold.
    for (const std::string id : {"a b", "a/b", "a\\b", "a!", "é"})
        EXPECT_EQ(test::failure_of([&] { build(R"({"from": "base", "dir": "x"})", id); }),
                  fmt::format("Invalid instance ID '{}': {}", id, config::stored_instance_id_rule));
    // The ids above break the stored rule on every system, even with a game folder of their own.
    // The next three can name no folder anywhere, and the three after them are refused only where
    // Windows names apply.
    const auto& system = platform::host_system();
    for (const std::string id : {"", ".", ".."})
        EXPECT_THAT(
            test::failure_of([&] { build(R"({"from": "base", "dir": "x"})", id); }),
            StartsWith(fmt::format("Invalid instance ID '{}': {} cannot hold it", id, system.display_name)));
    for (const std::string id : {"a:b", "CON", "trail."})
        EXPECT_EQ(test::failure_of([&] { build(R"({"from": "base"})", id); }) == "no failure",
                  !system.windows_names)
            << id;
    EXPECT_EQ(test::failure_of([&] { build(R"({"from": "base"})", "a-b_c.d"); }), "no failure");
}

} // namespace
} // namespace zorv::launcher
