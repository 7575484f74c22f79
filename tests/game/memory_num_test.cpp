/*
 * Checks how memory sizes turn into JVM flags and byte counts, and which spellings are refused.
 */
#include "game/memory_num.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zorv::game {
namespace {

TEST(MemoryNum, BecomesAJvmArgumentInTheUnitItWasWrittenIn) {
    EXPECT_EQ(MemoryNum::parse("+4G").value().jvm_argument(MemoryNum::Bound::Maximum), "-Xmx4g");
    EXPECT_EQ(MemoryNum::parse("2048").value().jvm_argument(MemoryNum::Bound::Minimum), "-Xms2048");
    EXPECT_EQ(MemoryNum::parse("512m").value().bytes(), 512U << 20U);
    // 2^34 GiB is 2^64 bytes, one past the maximum, so scaling saturates.
    EXPECT_EQ(MemoryNum::parse("17179869184g").value().bytes(), UINT64_MAX);
    // The last entry is 2^64: digits that overflow before scaling are refused.
    for (const char* bad : {"", "g", "4gb", "4 g", "-1", "18446744073709551616"})
        EXPECT_EQ(MemoryNum::parse(bad), std::nullopt) << bad;
}

} // namespace
} // namespace zorv::game
