/*
 * Checks that package changes which nobody can answer for are written to the job's output, one
 * line each under a heading, and refused.
 */
#include "launcher/packages/prompts.h"

#include "support/common/recording_output.h"

#include <gmock/gmock.h>

namespace zorv::launcher {
namespace {

using testing::ElementsAre;

TEST(Output, UnansweredPackageChangesAreListedAndDeclined) {
    using enum PackageChange::Kind;
    test::RecordingOutput output;
    ReportedPackagePrompts prompts{output.job()};
    const auto sodium = PkgRequest::parse("sodium");
    // RemovedCount names no package, so its line comes from the count alone.
    EXPECT_FALSE(prompts.confirm_package_changes(
        {{Added, sodium}, {.kind = RemovedCount, .count = 60}, {VersionChanged, sodium, 0, "5", "6"}},
        "main",
        {}));
    EXPECT_THAT(
        output.lines(),
        ElementsAre("# Package changes:", "[sodium] Added", "Removed 60 packages", "[sodium] 5 -> 6"));
}

} // namespace
} // namespace zorv::launcher
