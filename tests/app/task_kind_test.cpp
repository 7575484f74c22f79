#include "app/task_kind.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::HasSubstr;

TEST(TaskKind, TextsNameTheSubjectWhereTheyHaveAPlaceForIt) {
    const TaskKind launch{TaskKind::LaunchInstance, "main"};
    EXPECT_EQ(window_text(launch.progress_saying(), false), "Launching instance main");
    EXPECT_THAT(window_text(launch.progress_saying(), true), HasSubstr("main"));
    EXPECT_EQ(launch.success_text(), "Launched!");
    EXPECT_EQ(launch.failure_text(), "Failed to launch instance main");
    EXPECT_EQ(launch.debug_form(), R"(LaunchInstance("main"))");
    EXPECT_EQ((TaskKind{TaskKind::LaunchInstance}.debug_form()), R"(LaunchInstance(""))");

    const TaskKind ready{TaskKind::OneClickInstall, "1.21"};
    EXPECT_EQ(ready.success_text(), "Minecraft 1.21 is ready to play");

    const TaskKind deleting{TaskKind::DeleteInstance, "a"};
    EXPECT_EQ(window_text(deleting.progress_saying(), false), "Deleting instance");
    EXPECT_EQ(deleting.success_text(), std::nullopt);
    EXPECT_EQ(deleting.debug_form(), "DeleteInstance");
}

} // namespace
} // namespace zorv::app
