#include "app/task_kind.h"

#include <gtest/gtest.h>

namespace zorv::app {
namespace {

TEST(TaskKind, TextsNameTheSubjectWhereTheyHaveAPlaceForIt) {
    const TaskKind launch{TaskKind::LaunchInstance, "%subject"};
    EXPECT_EQ(launch.progress_text(), "Launching instance %subject");
    EXPECT_EQ(launch.success_text(), "Launched!");
    EXPECT_EQ(launch.failure_text(), "Failed to launch instance %subject");
    EXPECT_EQ(launch.debug_form(), R"(LaunchInstance("%subject"))");
    EXPECT_EQ((TaskKind{TaskKind::LaunchInstance}.debug_form()), R"(LaunchInstance(""))");

    const TaskKind ready{TaskKind::OneClickInstall, "1.21"};
    EXPECT_EQ(ready.success_text(), "Minecraft 1.21 is ready to play");

    const TaskKind deleting{TaskKind::DeleteInstance, "a"};
    EXPECT_EQ(deleting.progress_text(), "Deleting instance");
    EXPECT_EQ(deleting.success_text(), std::nullopt);
    EXPECT_EQ(deleting.debug_form(), "DeleteInstance");
}

} // namespace
} // namespace zorv::app
