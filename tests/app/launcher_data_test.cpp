/*
 * Checks how the launcher's data is read from JSON and written back, including older key names and
 * input that must be refused.
 */
#include "app/launcher_data.h"
#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

TEST(LauncherData, ReadsOldKeysAndWritesEveryNewOne) {
    // The older keys theme, pinned and current_user fill base_theme, pinned_instances and
    // current_account. The repeated pin is dropped, the unknown key is ignored, and the whole
    // number 2 is written as 2.0.
    const auto data = json::read_text<LauncherData>(
        R"({"theme": "light", "pinned": ["a", "a"], "current_user": "me", "zoom": 2, "other": 1,
            "last_opened_instance": ["x", "base_template"]})");
    // Keys absent from the input are written with their defaults, so the text holds the full set
    // in a fixed order.
    EXPECT_EQ(
        json::to_text(data),
        R"({"launcher_opened_before":false,"saved_instance_icons":[],"pinned_instances":["a"],)"
        R"("current_account":"me","last_repository":null,"last_resolution_errors":{},)"
        R"("last_added_package":null,"last_opened_instance":["x","base_template"],"base_theme":"light",)"
        R"("overlay_themes":[],"zoom":2.0,"custom_minecraft_dir":null})");
}

// The file is read whole or not at all, so each of these must fail rather than be half read.
TEST(LauncherData, RefusesAFileThatItCannotReadWhole) {
    // An old key and its new name count as one field, so giving both is a duplicate. An absent key
    // gets a default, but null is refused for the number, the list and the flag.
    const std::pair<const char*, const char*> cases[]{
        {"", "EOF while parsing a value"},
        {R"({"theme": "light", "base_theme": "dark"})", "duplicate field `base_theme`"},
        {R"({"zoom": null})", "invalid type: null, expected a number"},
        {R"({"overlay_themes": null})", "invalid type: null, expected a sequence"},
        {R"({"launcher_opened_before": null})", "invalid type: null, expected a boolean"},
        {R"({"saved_instance_icons": [3]})", "data did not match any variant of untagged enum InstanceIcon"},
        {R"({"last_opened_instance": ["x"]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"last_opened_instance": ["x", "world"]})", "unknown variant `world`"},
        {R"({"last_resolution_errors": {"a": {"type": "misc"}}})", "missing field `data`"},
    };
    for (const auto& [text, cause] : cases) {
        const std::string_view document = text;
        EXPECT_THAT(test::failure_of([&] { json::read_text<LauncherData>(document); }),
                    testing::StartsWith(cause))
            << text;
    }

    // Null is accepted for current_account, unlike for the fields refused above.
    EXPECT_EQ(json::read_text<LauncherData>(R"({"current_account": null, "custom_minecraft_dir": ""})")
                  .custom_minecraft_dir,
              "");
}

} // namespace
} // namespace zorv::app
