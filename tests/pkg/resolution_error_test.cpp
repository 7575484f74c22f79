/*
 * Writes resolution errors to JSON, reads them back and compares their text with the expected
 * message, so that a stored error still says what it said before.
 */
#include "pkg/resolution_error.h"

#include "base/json/form.h"
#include "common/pkg_request.h"

#include <gtest/gtest.h>

namespace zorv::pkg {
namespace {

TEST(ResolutionError, KeepsItsTextThroughBeingStored) {
    const auto a = PkgRequest::parse("r:a");
    // Its source makes b a bundle of a. The extension message prints that chain as a => b, while
    // the others print plain b.
    const auto b = PkgRequest::parse("b", PkgRequestSource::bundled(a));
    const std::pair<ResolutionError, const char*> cases[]{
        {ResolutionError::in_package(
             a, {ResolutionError::NoValidVersionsFound{b, {VersionPattern::from_str("1+"), {}}}}),
         "When resolving the package r:a:\nNo valid versions found for package b. Constraints: "
         "[After(\"1\"), Any]"},
        {{ResolutionError::ExtensionNotFulfilled{b, a}},
         "The package a => b extends the functionality of the package r:a, which is not installed"},
        {{ResolutionError::ExtensionNotFulfilled{{}, a}},
         "A package extends the functionality of the package r:a, which is not installed"},
        {{ResolutionError::IncompatiblePackage{a, {"x", "y"}}},
         "Package r:a is incompatible with the packages x, y"},
        {{ResolutionError::FailedToEvaluate{b, "why"}}, "Failed to evaluate package b:\nwhy"},
        {{ResolutionError::Misc{"why"}}, "Miscellaneous error:\nwhy"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(json::read_text<ResolutionError>(json::to_text(error)).text(), text);
    // An error of this type keeps its data through a read and a write. The data key may come ahead
    // of type when read, but type is written first.
    EXPECT_EQ(
        json::to_text(json::read_text<ResolutionError>(R"({"data": "x", "type": "failed_to_preload"})")),
        R"({"type":"failed_to_preload","data":"x"})");
}

} // namespace
} // namespace zorv::pkg
