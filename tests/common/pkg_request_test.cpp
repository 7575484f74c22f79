/*
 * Checks how a package request is parsed from text, compared, merged from two lists and stored as
 * JSON. Parsing splits off the optional repository, slug and version. Equality then looks at the
 * id and repository alone, which is what lets merging recognise the same package under different
 * versions. The source links each request to the one that caused it, and has to survive storage
 * whole.
 */
#include "common/pkg_request.h"

#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Texts = std::vector<std::string>;

TEST(PkgRequest, TextSplitsAtTheFirstOfEachSeparator) {
    struct Case {
        const char* input;
        std::optional<std::string> repository;
        std::optional<std::string> slug;
        const char* id;
        const char* text;
    };
    // An empty repository or version counts as absent and is not written back, while an empty slug
    // is kept with its dot. In ".a@x:y@z" the colon comes after the @, so it belongs to the
    // version and names no repository.
    const Case cases[]{
        {"modrinth:fabric.api@7.1+", "modrinth", "fabric", "api", "modrinth:fabric.api@7.1+"},
        {":sodium@", {}, {}, "sodium", "sodium"},
        {"a.b.c", {}, "a", "b.c", "a.b.c"},
        {"r:a:b", "r", {}, "a:b", "r:a:b"},
        {".a@x:y@z", {}, "", "a", ".a@x:y@z"},
    };
    for (const auto& expected : cases) {
        const auto request = PkgRequest::parse(expected.input);
        EXPECT_EQ(request.repository, expected.repository) << expected.input;
        EXPECT_EQ(request.slug, expected.slug) << expected.input;
        EXPECT_EQ(request.id, expected.id);
        EXPECT_EQ(request.text(), expected.text);
    }
}

TEST(PkgRequest, OnlyIdAndRepositoryTellPackagesApart) {
    const auto request = PkgRequest::parse("modrinth:x.sodium@5");
    EXPECT_EQ(request.to_string(), "modrinth:sodium");
    EXPECT_EQ(request, PkgRequest::parse("modrinth:sodium"));
    EXPECT_NE(request, PkgRequest::parse("sodium@5"));
}

TEST(PkgRequest, MergingKeepsTheFirstListAndFillsInItsMissingVersions) {
    // a has no version in the first list and takes 1 from the second; b keeps 6 over 5; c is new,
    // joins at the end and gets its version from the later "c@2".
    EXPECT_THAT(parse_package_ref_list(Texts{"a", "b@6"}, Texts{"c", "b@5", "a@1", "c@2"}),
                ElementsAre("a@1", "b@6", "c@2"));
}

TEST(PkgRequest, KnowsHowItCameAboutAlsoAfterBeingStored) {
    // The chain is a bundles b, b needs c, c refuses d.
    const auto bundled = PkgRequest::parse("r:b@1", PkgRequestSource::bundled(PkgRequest::parse("a")));
    const auto needed = PkgRequest::parse("c", PkgRequestSource::dependency(bundled));
    const auto refused = PkgRequest::parse("d", PkgRequestSource::refused(needed));
    // A bundled package counts as requested by the user only if its bundler does; needed is a
    // dependency, so what it bundles does not.
    EXPECT_TRUE(bundled.source.is_user_requested());
    EXPECT_FALSE(PkgRequestSource::bundled(needed).is_user_requested());
    EXPECT_EQ(json::read_text<PkgRequest>(json::to_text(refused)).source_chain(), "a => b -> c =X=> d");
    // In list form the fields go by position, the source first and then the id.
    EXPECT_EQ(json::read_text<PkgRequest>(R"(["repository", "a"])").source_chain(), "Repository -> a");
    EXPECT_EQ(json::to_text(json::read_text<PkgRequest>(R"({"id": "a"})")),
              R"({"source":"user_require","id":"a","repository":null,"content_version":"*","slug":null})");

    // A bundled source must carry the request that bundled it, and a null version is not the same
    // as one left out.
    for (const char* bad : {R"({"source": "bundled", "id": "x"})", R"({"id": "x", "content_version": null})"})
        EXPECT_THAT(test::failure_of([&] { json::read_text<PkgRequest>(bad); }), StartsWith("invalid type"))
            << bad;
}

} // namespace
} // namespace zorv
