#include "config/ids.h"

#include "base/error.h"
#include "config/instance_config.h"
#include "support/base/failure_of.h"

#include <gtest/gtest.h>

namespace zorv::config {
namespace {

TEST(Ids, ANameBecomesAnIdCharacterForCharacter) {
    EXPECT_EQ(sanitize_id("My Pack: 1.20.1!"), "my-pack--1.20.1-");
    EXPECT_EQ(sanitize_id("Ünïcode_K"), "-n-code-k");
}

// An instance made on Linux must move to Windows, where its folder has the id for its name.
TEST(Ids, AnInstanceFolderStaysAmongTheInstancesAndIsOneThatWindowsCanHold) {
    const std::filesystem::path data = "data";
    for (const auto* id : {"Old_pack-1.2", "a.b", "con-1", "nul_", "x.nul"})
        EXPECT_EQ(instance_dir(data, id).parent_path(), data / "instances") << id;
    for (const auto* id :
         {"",    ".",   "..",      "...",  "../x",     "a\\b", "a b",    "é",      "a:b",    "c:x",
          "CON", "con", "nul.txt", "COM1", "lpt9.log", "aux",  "conin$", "trail.", "trail ", "a+b"}) {
        EXPECT_EQ(test::failure_of([&] { instance_dir(data, id); }),
                  fmt::format("Invalid instance ID '{}': {}", id, id_rule))
            << id;
        EXPECT_EQ(test::failure_of([&] { check_template_id(id); }),
                  fmt::format("Invalid template ID '{}': {}", id, id_rule))
            << id;
    }
}

} // namespace
} // namespace zorv::config
