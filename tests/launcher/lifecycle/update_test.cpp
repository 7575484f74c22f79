#include "base/files.h"
#include "game/file_locations.h"
#include "launcher/configuration/config_file.h"
#include "support/base/failure_of.h"
#include "support/launcher/playing_user.h"
#include "support/pkg/stand_in_repository.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

namespace zorv::launcher {
namespace {

using enum UpdateDepth;
using test::failure_of;
using test::StandInPlugin;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

struct Update : testing::Test, test::PlayingUser {
    /// What the plugin was told under `key` in each call, as JSON.
    std::vector<std::string> told(std::string_view hook, std::string_view key) const {
        // The values keep their JSON form, so a string comes back with its quotes and differs from
        // a bare null. The key has to be present in each recorded call, as the lookup is
        // dereferenced unchecked.
        std::vector<std::string> values;
        for (const auto& argument : plugin.calls(hook))
            values.push_back(json::to_text(*argument.find(key)));
        return values;
    }

    StandInPlugin plugin{paths(), "loader"};
};

TEST_F(Update, ChecksThePresentFilesUntilOneHasSetTheInstanceUp) {
    const auto jar = game::game_jar_path(paths(), "9.1");
    // Of the same size, which only a digest tells: a size that differs is fetched again at every depth.
    const auto spoiled_after = [&](UpdateDepth depth) {
        // Reading the size needs the JAR on disk, so an update that fetches it has to come before
        // the first use.
        const std::string spoiled(fs::file_size(jar), '?');
        write_file(jar, spoiled);
        update(depth);
        // True means that the update left the spoiled JAR alone, so it did not check the files;
        // false means that it was fetched again.
        return read_file(jar) == spoiled;
    };
    plugin.recording("after_packages_installed").failing("on_instance_setup", "not today");
    EXPECT_THAT(failure_of([&] { update(Shallow); }),
                HasSubstr("Failed to create instance: Failed to call instance setup hook"));
    plugin.constant("on_instance_setup", "{}");
    // This update finishes without the setup step, so it does not count as having set the instance
    // up. The shallow update after it still repairs the JAR, and only the one after that trusts
    // the files.
    update(Force, {.setup = false});
    EXPECT_FALSE(spoiled_after(Shallow));
    EXPECT_TRUE(spoiled_after(Shallow));

    // With an unreadable lock file the earlier setup is forgotten: one shallow update checks the
    // files again, and the next skips that.
    write_file(paths().internal / "lock.json", "torn");
    EXPECT_FALSE(spoiled_after(Shallow));
    EXPECT_TRUE(output.has_shown("Warning: Failed to open lockfile"));
    EXPECT_TRUE(spoiled_after(Shallow));
    // Five entries for six updates: the first failed in the setup hook and never got as far as
    // this one.
    EXPECT_THAT(told("after_packages_installed", "update_depth"),
                ElementsAre(R"("force")", R"("shallow")", R"("shallow")", R"("shallow")", R"("shallow")"));
}

TEST_F(Update, HasTheOldLoaderRemovedWhenTheLoaderOrTheVersionChanges) {
    plugin.recording("remove_loader").recording("on_instance_setup", R"({"loader_version": "0.16"})");
    configure(R"({"loader": "fabric", "version": "23w13a"})");
    update(Shallow);
    // Nothing has changed since the update before, so this one must not have a loader removed.
    update(Shallow);

    write_file(game_dir() / "client.jar", "patched");
    // Without a version the configuration means 9.1 here, so the version changes while the loader
    // stays.
    configure(R"({"loader": "fabric"})");
    update(Shallow);
    EXPECT_TRUE(output.has_shown("Updating instance from 23w13a to 9.1"));
    EXPECT_FALSE(path_exists(game_dir() / "client.jar"));

    EXPECT_THAT(told("remove_loader", "loader"), ElementsAre(R"("vanilla")", R"("fabric")"));
    // The second removal is told the version being left, not the new one.
    EXPECT_THAT(told("remove_loader", "version_info").at(1), HasSubstr(R"("version":"23w13a")"));
    // The remembered loader version is passed on while nothing changes and is dropped once the
    // game version does: null, then 0.16, then null again.
    EXPECT_THAT(told("on_instance_setup", "current_loader_version"),
                ElementsAre("null", R"("0.16")", "null"));
}

TEST_F(Update, InstallsConfirmedPackagesAndSuggestsSupportingThem) {
    test::StandInRepository repository{web};
    repository.add_declarative("shiny", R"({"meta": {"support_link": "https://tips.example"}})");
    configure(R"({"packages": ["shop:shiny"]})");
    edit_config_file(paths(), [&](config::ConfigDeser& config) {
        config.preferences.repositories.preferred.push_back({.id = "shop", .url = repository.url()});
    });
    // Without a yes from the player the new package is not installed, and the whole update fails.
    EXPECT_EQ(failure_of([&] { update(Shallow); }), "Package update aborted");

    output.answer_yes_no(true);
    update(Shallow);
    EXPECT_TRUE(output.has_shown("Packages to consider supporting"));
    EXPECT_TRUE(output.has_shown("https://tips.example"));

    web.forget_requests();
    update(Shallow);
    EXPECT_TRUE(web.requests().empty());
}

TEST_F(Update, AllowsOnlyOneOtherGameJarAndOnlyIfItExists) {
    plugin.constant("on_instance_setup", R"({"jar_path_override": "missing.jar"})");
    EXPECT_THAT(failure_of([&] { update(Full); }), EndsWith("Game JAR does not exist"));
    StandInPlugin{paths(), "rival"}.constant("on_instance_setup", R"({"jar_path_override": "other.jar"})");
    // Neither JAR exists, so this message also shows that the clash is found before the files are
    // looked for.
    EXPECT_THAT(failure_of([&] { update(Full); }), EndsWith("Multiple plugins overwrote the JAR path"));
}

TEST_F(Update, TakesACustomJavaFromTheLastPluginThatOffersIt) {
    configure(R"({"dir": "none", "launch": {"java": "graal"}})");
    plugin.recording("install_custom_java", R"({"path": "first", "version": "1"})")
        .recording("on_instance_setup", "{}");
    StandInPlugin{paths(), "second"}.constant("install_custom_java", R"({"path": "second", "version": "1"})");
    // An answer of null offers no Java, so `second` remains the last plugin that does.
    StandInPlugin{paths(), "third"}.constant("install_custom_java", "null");
    update(Full);

    EXPECT_THAT(told("install_custom_java", "major_version"), ElementsAre(R"("21")"));
    EXPECT_THAT(told("on_instance_setup", "jvm_path"), ElementsAre(HasSubstr("second")));
}

} // namespace
} // namespace zorv::launcher
