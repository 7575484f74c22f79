#include "app/ops/plugin_results.h"
#include "app/ops/plugins.h"
#include "base/files.h"
#include "support/app/attended_app.h"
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

TEST(Plugins, UninstallingRemovesOnlyThePluginsOwnFolders) {
    test::AttendedApp app;
    test::StandInPlugin{app.paths(), "in"}.manifest_key(
        "uninstall_dirs", R"(["in_data", "instances", "internal/auth", "in/../other", "in/..", "other"])");
    const auto& data = app.paths().data;
    for (const auto* folder : {"in_data", "instances", "internal/auth", "other"})
        write_file(data / folder / "file", "");

    testing::internal::CaptureStderr();
    app.perform(UninstallPlugin{"in"});
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("Not removing plugin dir other as it is invalid\n"));
    EXPECT_FALSE(path_exists(data / "in_data") || path_exists(data / "plugins/in"));
    for (const auto* folder : {"instances", "internal/auth", "other"})
        EXPECT_TRUE(path_exists(data / folder / "file")) << folder;
    EXPECT_ANY_THROW(app.perform(UninstallPlugin{".."}));
}

TEST(Plugins, DefaultPluginsThatCannotBeHadAreNoSuccess) {
    test::AttendedApp app;
    EXPECT_THAT(app.failure(InstallDefaultPlugins{}), HasSubstr("No plugin registry is configured"));
}

} // namespace
} // namespace zorv::app
