#include "app/ops/plugin_results.h"
#include "app/ops/plugins.h"
#include "base/files.h"
#include "base/text.h"
#include "plugin/plugins_config.h"
#include "support/app/attended_app.h"
#include "support/platform/held_entry.h"
#include "support/platform/links.h"
#include "support/platform/temporary_folder.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Plugins, AChangeTakesEffectBeforeItIsReported) {
    test::AttendedApp app;
    test::StandInPlugin{app.paths(), "p"}.constant("add_supported_loaders", R"(["fabric"])");
    app.perform(DisablePlugin{"p"});
    EXPECT_THAT(app.perform(FetchSupportedLoaders{}), ElementsAre(Loader::Vanilla));
    EXPECT_FALSE(app.perform(FetchLocalPlugins{}).at(0).enabled);
    app.perform(EnablePlugin{"p"});
    EXPECT_THAT(app.perform(FetchSupportedLoaders{}), ElementsAre(Loader::Vanilla, Loader::Fabric));
    EXPECT_EQ(app.failure(RunCustomAction{"p", {"go"}}), "Custom action does not exist");
}

// A stray id in the enabled list is named by one toast in a run, which offers to disable it; no new
// stray id can be enabled.
TEST(Plugins, AnEnabledPluginWithoutFilesIsNamedOnceAndCannotBeEnabledAnew) {
    test::AttendedApp app;
    test::StandInPlugin{app.paths(), "p"}.constant("add_supported_loaders", R"(["fabric"])");
    plugin::enable_plugin("gone", app.paths().config);
    app.perform(DisablePlugin{"p"});
    app.perform(EnablePlugin{"p"});
    const auto offers = [&] {
        std::vector<std::string> named;
        for (const auto& toast : app.events.all<event::ErrorToast>())
            if (toast.offer)
                named.push_back(toast.offer->id + ": " + toast.body);
        return named;
    };
    EXPECT_THAT(offers(), ElementsAre("gone: Could not find files for plugin gone"));
    EXPECT_THAT(app.events.toasts(), testing::Contains(HasSubstr("Could not find files")).Times(1));

    EXPECT_EQ(app.failure(EnablePlugin{"ghost"}),
              "There is no plugin 'ghost' installed to enable; install it first");
    app.perform(DisablePlugin{"gone"});
    EXPECT_THAT(plugin::load_plugins_config(app.paths().config).plugins, ElementsAre("p"));
}

TEST(Plugins, UninstallingRemovesOnlyThePluginsOwnFolders) {
    test::AttendedApp app;
    test::StandInPlugin{app.paths(), "in"}.manifest_key(
        "uninstall_dirs", R"(["in_data", "instances", "internal/auth", "in/../other", "in/..", "other"])");
    const auto& data = app.paths().data;
    for (const auto* folder : {"in_data", "instances", "internal/auth", "other"})
        write_file(data / folder / "file", "");

    testing::internal::CaptureStdout();
    app.perform(UninstallPlugin{"in"});
    const auto captured = testing::internal::GetCapturedStdout();
    const auto printed = split(captured, "\n");
    EXPECT_FALSE(path_exists(data / "in_data") || path_exists(data / "plugins/in"));
    for (const auto* folder : {"instances", "internal/auth", "other"})
        EXPECT_TRUE(path_exists(data / folder / "file")) << folder;
    for (const auto* folder : {"instances", "internal/auth", "in/../other", "in/..", "other"})
        EXPECT_THAT(printed,
                    testing::Contains(fmt::format("Not removing plugin dir {} as it is invalid", folder)))
            << folder;
    EXPECT_THAT(printed, testing::Not(testing::Contains(HasSubstr("plugin dir in_data"))));
    // Said where the window shows it too, which a player without a console needs.
    std::vector<std::string> shown;
    for (const auto& message : app.events.all<event::Message>())
        shown.push_back(message.contents.default_format());
    for (const auto* folder : {"instances", "internal/auth", "in/../other", "in/..", "other"})
        EXPECT_THAT(
            shown,
            testing::Contains(fmt::format("Warning: Did not remove '{}', which plugin 'in' names among its "
                                          "data folders, since it is not a folder of the plugin's own in {}",
                                          folder,
                                          to_utf8(data))))
            << folder;
    EXPECT_ANY_THROW(app.perform(UninstallPlugin{".."}));
}

TEST(Plugins, UninstallingNamesADataFolderThatCannotBeRemoved) {
    test::AttendedApp app;
    test::StandInPlugin{app.paths(), "in"}.manifest_key("uninstall_dirs", R"(["in_data"])");
    const auto folder = app.paths().data / "in_data";
    write_file(folder / "file", "mine");
    {
        const test::HeldEntry held{folder / "file"};
        if (!held.in_force())
            GTEST_SKIP() << "This file system cannot keep a file from being removed";
        app.perform(UninstallPlugin{"in"});
    }
    EXPECT_EQ(read_file(folder / "file"), "mine");
    std::vector<std::string> shown;
    for (const auto& message : app.events.all<event::Message>())
        shown.push_back(message.contents.default_format());
    EXPECT_THAT(shown,
                testing::Contains(
                    testing::StartsWith("Warning: Could not remove the data folder " + to_utf8(folder) +
                                        " of plugin 'in'; remove it by hand if it is no longer wanted: ")));
}

// A folder on the way swapped for a link since the plugin named it leads the removal nowhere outside.
TEST(Plugins, UninstallingRemovesNothingThatALinkOnTheWayLeadsTo) {
    test::AttendedApp app;
    test::StandInPlugin{app.paths(), "in"}.manifest_key("uninstall_dirs", R"(["in_data/cache"])");
    const test::TemporaryFolder outside;
    write_file(outside / "cache/file", "theirs");
    if (!test::try_link_folder(outside.path(), app.paths().data / "in_data"))
        GTEST_SKIP() << test::no_folder_link;
    app.perform(UninstallPlugin{"in"});
    EXPECT_EQ(read_file(outside / "cache/file"), "theirs");
    std::vector<std::string> shown;
    for (const auto& message : app.events.all<event::Message>())
        shown.push_back(message.contents.default_format());
    EXPECT_THAT(shown, testing::Contains(HasSubstr("Did not remove 'in_data/cache'")));
}

TEST(Plugins, DefaultPluginsThatCannotBeHadAreNoSuccess) {
    test::AttendedApp app;
    EXPECT_THAT(app.failure(InstallDefaultPlugins{}), HasSubstr("No plugin registry is configured"));
}

} // namespace
} // namespace zorv::app
