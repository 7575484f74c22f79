#include "app/launcher_data.h"

#include <gtest/gtest.h>

namespace zorv::app {
namespace {

TEST(LauncherData, ReadsOldKeysAndWritesEveryNewOne) {
    const auto data = json::read_text<LauncherData>(
        R"({"theme": "light", "pinned": ["a", "a"], "current_user": "me", "zoom": 2, "other": 1,
            "last_opened_instance": ["x", "base_template"]})");
    EXPECT_EQ(
        json::to_text(data),
        R"({"launcher_opened_before":false,"saved_instance_icons":[],"pinned_instances":["a"],)"
        R"("current_account":"me","last_repository":null,"last_resolution_errors":{},)"
        R"("last_added_package":null,"last_opened_instance":["x","base_template"],"base_theme":"light",)"
        R"("overlay_themes":[],"zoom":2.0,"custom_minecraft_dir":null})");
}

} // namespace
} // namespace zorv::app
