#include "config/ids.h"

#include "base/error.h"
#include "config/instance_config.h"

#include <gtest/gtest.h>

namespace zorv::config {
namespace {

TEST(Ids, ANameBecomesAnIdCharacterForCharacter) {
    EXPECT_EQ(sanitize_id("My Pack: 1.20.1!"), "my-pack--1.20.1-");
    EXPECT_EQ(sanitize_id("Ünïcode_K"), "-n-code-k");
}

TEST(Ids, AnInstanceFolderStaysAmongTheInstances) {
    const std::filesystem::path data = "data";
    EXPECT_EQ(instance_dir(data, "c:Old_pack-1.2").parent_path(), data / "instances");
    for (const auto* id : {"", ".", "..", "...", "../x", "a\\b", "a b", "é"})
        EXPECT_THROW(instance_dir(data, id), Error) << id;
}

} // namespace
} // namespace zorv::config
