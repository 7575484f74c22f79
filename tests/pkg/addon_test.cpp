/*
 * Pins down which addon instructions create_addon turns down, and in what words. Each check goes
 * through one helper, which runs create_addon on a parsed package request and returns the
 * failure's text, or "no failure" when the addon is made. The first test covers identifiers,
 * versions, file names and hashes, and the second covers where the addon comes from.
 */
#include "pkg/addon.h"
#include "support/base/failure_of.h"

#include <gtest/gtest.h>

namespace zorv::pkg {
namespace {

using config::EvalPermissions;

std::string refusal(const AddonInstructionData& data, EvalPermissions permissions = EvalPermissions::Standard,
                    std::string_view package = "extra") {
    return test::failure_of([&] { create_addon(data, PkgRequest::parse(package), permissions); });
}

TEST(Addon, NothingInItCanSteerAPath) {
    // The refused rows give no url, yet they fail on another field, so those checks come before
    // the one for a location. Hash lengths count decoded bytes: 66 hex digits make 33, one over
    // 32, while the 40 digits in the last row make the 20 of a SHA-1.
    const std::pair<AddonInstructionData, std::string> cases[] = {
        {{.id = ""}, "Invalid addon identifier ''"},
        {{.id = ".."}, "Invalid addon identifier '..'"},
        {{.id = "my mod"}, "Invalid addon identifier 'my mod'"},
        {{.id = "x", .version = "1..2"}, "Invalid addon version identifier '1..2' for addon 'x'"},
        {{.id = "x", .version = "."}, "Invalid addon version identifier '.' for addon 'x'"},
        {{.id = "x", .version = "1/2"}, "Invalid addon version identifier '1/2' for addon 'x'"},
        {{.id = "x", .file_name = "thing.zip"}, "Invalid addon filename 'thing.zip' in addon 'x'"},
        {{.id = "x", .file_name = "../x.jar"}, "Invalid addon filename '../x.jar' in addon 'x'"},
        {{.id = "x", .file_name = "a\\b.jar"}, "Invalid addon filename 'a\\b.jar' in addon 'x'"},
        {{.id = "x", .file_name = "..", .kind = AddonKind::Modpack},
         "Invalid addon filename '..' in addon 'x'"},
        {{.id = "x", .hashes = {.sha256 = std::string(66, 'a')}},
         "SHA-256 hash for addon 'x' is longer than 32 characters"},
        {{.id = "x", .hashes = {.sha512 = ""}}, "SHA-512 hash for addon 'x' is shorter than 64 characters"},
        {{.id = "x", .hashes = {.sha1 = "../../x"}},
         "Failed to parse hash string: Expected an even number of hexadecimal digits"},
        {{.id = "x",
          .file_name = "Sodium 0.5+mc [é].jar",
          .url = "u",
          .version = "1.2+b-4",
          .hashes = {.sha1 = std::string(40, 'A')}},
         "no failure"},
    };
    for (const auto& [data, message] : cases)
        EXPECT_EQ(refusal(data), message);
    // Without a file_name the name is built from the package and addon ids, so the slash in "a/b"
    // ends up in it and is refused there.
    EXPECT_EQ(refusal({.id = "x", .url = "u"}, EvalPermissions::Standard, "a/b"),
              "Invalid addon filename 'zorv_a/b_x.jar' in addon 'x'");
}

TEST(Addon, ALocalFileNeedsElevatedPermissions) {
    EXPECT_EQ(refusal({.id = "x"}), "No location (url/path) was specified for addon 'x'");
    EXPECT_EQ(refusal({.id = "x", .path = "p"}), "Insufficient permissions to add a local addon 'x'");
    EXPECT_EQ(refusal({.id = "x", .path = "p"}, EvalPermissions::Elevated), "no failure");
    // Once a url is given, the path beside it needs no elevated permissions.
    EXPECT_EQ(refusal({.id = "x", .url = "u", .path = "p"}), "no failure");
}

} // namespace
} // namespace zorv::pkg
