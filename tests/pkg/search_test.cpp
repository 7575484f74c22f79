#include "pkg/search.h"

#include "pkg/paged_search.h"
#include "pkg/repo/basic.h"
#include "pkg/repo/built_in.h"
#include "pkg/sip_hash.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"
#include "support/platform/latch.h"

#include <gmock/gmock.h>

#include <atomic>
#include <numeric>
#include <optional>

namespace zorv::pkg {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Texts = std::vector<std::string>;

class Search : public testing::Test {
protected:
    RepositoryList repositories() {
        auto list = default_package_repositories(profile.paths(), {}, {});
        list.push_back(std::make_shared<BasicPackageRepository>(
            "main", RemoteRepo{published.url()}, profile.paths(), net::HttpClient{}));
        return list;
    }

    PackageSearchResults search(std::string_view repository, const PackageSearchParameters& parameters) {
        return search_packages(registry, repository, parameters, output.job());
    }

    test::ThrowawayProfile profile;
    test::StandInWeb web;
    test::StandInRepository published{web};
    // Has to stay below profile and published, and published below web: members are initialised in
    // the order of declaration, and repositories() already uses the first two.
    PkgRegistry registry{repositories()};
    test::RecordingOutput output;
};

TEST_F(Search, WithoutAFilterLoadsOnlyThePageAndSurvivesABrokenPackage) {
    published.add_mod("a").add_mod("b").add_declarative("c", "{");
    Texts dropped;
    // Held in an optional so that the log can be ended by reset() before the collected texts are
    // checked, instead of at the end of the test.
    std::optional<DroppedFailureLog> log{std::in_place,
                                         [&](std::string text) { dropped.push_back(std::move(text)); }};
    const auto found = search("main", {.count = 5, .skip = 1});
    log.reset();
    // The blank preview's reason is in the log, for whoever asks why.
    EXPECT_THAT(dropped,
                ElementsAre(StartsWith("Went on past a failure, as a package that cannot be read is shown "
                                       "with a blank preview: ")));

    EXPECT_THAT(found.results, ElementsAre("main:b", "main:c"));
    EXPECT_EQ(found.total_results, 3U);
    EXPECT_EQ(found.previews.at("main:b").meta->name, "b");
    EXPECT_TRUE(found.previews.at("main:c").meta->is_empty());
    // The listing and the two packages on the page account for the three requests; loading the
    // skipped package "a" as well would add another.
    EXPECT_EQ(web.requests().size(), 3U);

    EXPECT_THAT(search("main", {.count = 5, .skip = 9}).results, IsEmpty());
    EXPECT_THAT(search("unknown", {.count = 5}).results, IsEmpty());
    // A text filter has to read the packages to match them, so the broken "c" now fails the whole
    // search instead of getting a blank preview.
    EXPECT_THAT(test::failure_of([&] { search("main", {.count = 5, .search = "a"}); }),
                StartsWith("Failed to parse"));
}

TEST_F(Search, MatchesIdNameAndDescriptionInAnyCaseAndAnyWantedCategory) {
    published.add_declarative("kotlin-id", "{}")
        .add_declarative("named", R"({"meta": {"name": "KOTLIN Été", "categories": ["magic", "food"]}})")
        .add_declarative("described", R"({"meta": {"description": "For Kotlin"}})")
        .add_declarative("other", R"({"meta": {"categories": ["food"]}})");

    EXPECT_THAT(search("main", {.count = 9, .search = "koTlin"}).results,
                ElementsAre("main:described", "main:kotlin-id", "main:named"));
    // Case is ignored beyond ASCII as well: "éTÉ" has to match "Été".
    EXPECT_THAT(search("main", {.count = 9, .search = "éTÉ"}).results, ElementsAre("main:named"));
    // One of the wanted categories is enough, since neither package found is in Gui.
    EXPECT_THAT(
        search("main", {.count = 9, .categories = {PackageCategory::Gui, PackageCategory::Food}}).results,
        ElementsAre("main:named", "main:other"));
    // Both names search the same set, with results from main before those from core. The hyphen in
    // the text leaves out "KOTLIN Été" and "For Kotlin", so only ids match.
    for (const char* everything : {"core", "std"})
        EXPECT_THAT(search(everything, {.count = 9, .search = "kotlin-"}).results,
                    ElementsAre("main:kotlin-id", "core:kotlin-support", "core:kotlin-support-forgelin"));
}

TEST_F(Search, NamesModrinthHitsBySlugAndIdWithAPreview) {
    test::StandInModrinth{web}
        .add({.id = "A1", .slug = "other"})
        .add({.id = "B2", .slug = "Fast.Mod", .title = "Fast"});
    PackageSearchCache cache;
    const auto page =
        search_repository(cache, "modrinth", {.count = 16, .search = "fast"}, registry, output.job());

    ASSERT_EQ(page.results.size(), 1U);
    // The slug is put in lower case and its dot becomes a hyphen, which leaves the dot before B2
    // as the only one in the name.
    EXPECT_EQ(page.results[0].request.text(), "modrinth:fast-mod.B2");
    EXPECT_EQ(page.results[0].preview->meta->name, "Fast");
    EXPECT_THAT(page.results[0].preview->props->types, ElementsAre(PackageType::Mod));
}

/// Finds the packages "0", "1" and so on.
struct NumberedRepository final : PackageRepository {
    NumberedRepository(std::string id, std::uint64_t size)
        : PackageRepository{std::move(id)}, total{size}, real_size{size} {}

    std::optional<RepoQueryResult> query(const std::string&, const Job&) override { return std::nullopt; }

    // Ignores the wanted count and the search text, and answers from skip up to real_size, at most
    // most_at_once at a time. The stated total comes from a separate field, so a test can make it
    // disagree with what is found.
    std::optional<PackageSearchResults> search(const PackageSearchParameters& parameters,
                                               const Job&) override {
        // Counted before the hook runs, so a search that then throws or waits is included.
        ++searches;
        before_answering();
        PackageSearchResults found{.total_results = total};
        for (auto i = parameters.skip; i < real_size && found.results.size() < most_at_once; ++i)
            found.results.push_back(std::to_string(i));
        return found;
    }

    std::uint64_t total;
    std::uint64_t real_size;
    std::size_t most_at_once = 1000;
    std::function<void()> before_answering = [] {};
    // Atomic because the paged search may call repositories from different threads at the same
    // time.
    std::atomic<int> searches = 0;
};

class Paging : public testing::Test {
protected:
    // Starts over with an empty cache and repositories named r0, r1 and so on, in the order of the
    // totals. A total of zero still adds a repository, one that finds nothing.
    void use(const std::vector<std::uint64_t>& totals) {
        sources.clear();
        cache = {};
        for (const auto size : totals)
            sources.push_back(
                std::make_shared<NumberedRepository>("r" + std::to_string(sources.size()), size));
    }

    // Pages are numbered from zero and hold sixteen results, so page 2 skips 32. The registry is
    // built anew for each call; what is remembered between pages is in the cache alone.
    Texts page(std::uint64_t number, std::optional<std::string> text = {}) {
        PkgRegistry registry{{sources.begin(), sources.end()}};
        const auto found = search_all_repositories(
            cache, {.count = 16, .skip = number * 16, .search = std::move(text)}, registry, output.job());
        total = found.total;
        unanswered.clear();
        for (const auto& [repository, reason] : found.unanswered)
            unanswered.push_back(fmt::format("{}: {}", repository, reason));
        Texts results;
        for (const FoundPackage& result : found.results)
            results.push_back(result.request.text());
        return results;
    }

    std::vector<std::shared_ptr<NumberedRepository>> sources;
    PackageSearchCache cache;
    std::uint64_t total = 0;
    /// Of the last page: "repository: reason".
    Texts unanswered;
    test::RecordingOutput output;
};

TEST_F(Paging, ShowsEveryResultOnceOnFullPagesWhicheverIsVisitedFirst) {
    const std::vector<std::uint64_t> cases[] = {
        {5, 100}, {40, 0, 33, 17}, std::vector<std::uint64_t>(20, 3), {}};
    for (const auto& totals : cases) {
        const std::uint64_t sum = std::accumulate(totals.begin(), totals.end(), std::uint64_t{0});
        use(totals);
        std::vector<Texts> pages;
        std::set<std::string> seen;
        // The loop includes page sum / 16, which holds the remainder: 105 results fill six pages
        // and leave nine for page 6. With no repositories it still asks for one page, which must
        // be empty.
        for (std::uint64_t number = 0; number <= sum / 16; ++number) {
            pages.push_back(page(number));
            EXPECT_EQ(pages.back().size(), std::min<std::uint64_t>(16, sum - number * 16));
            EXPECT_EQ(total, sum);
            seen.insert(pages.back().begin(), pages.back().end());
        }
        // The page sizes add up to sum, so as many distinct names mean that none was shown twice
        // or left out.
        EXPECT_EQ(seen.size(), sum);

        // With an empty cache the pages are asked for from last to first and must come out the
        // same, so a page may not depend on which others were visited before it.
        use(totals);
        for (auto number = pages.size(); number-- > 0;)
            EXPECT_EQ(page(number), pages[number]);
    }
}

TEST_F(Paging, AsksAllAtOnceAndNotAgainUntilTheSearchChanges) {
    use({100, 100});
    // Each repository waits until the other has been asked too. If they were asked one after the
    // other, the first could not answer.
    test::Latch both_asked{2};
    for (const auto& source : sources)
        source->before_answering = [&] { both_asked.arrive_and_wait(); };
    const auto first = page(0);
    EXPECT_EQ(
        std::ranges::count_if(first, [](const std::string& result) { return result.starts_with("r0:"); }), 8);

    // The hooks are replaced because the latch has done its work and later searches must not wait
    // on it.
    for (const auto& source : sources)
        source->before_answering = [] {};
    page(1);
    EXPECT_EQ(page(0), first);
    // The first answer brought all hundred results, so page 1 and the second visit to page 0 are
    // served from the cache.
    EXPECT_EQ(sources[0]->searches, 1);

    // A new text means asking again. The same sixteen packages come back in a different order, so
    // the text takes part in the ordering.
    EXPECT_THAT(page(0, "text"),
                testing::AllOf(testing::UnorderedElementsAreArray(first), testing::Ne(first)));
    EXPECT_EQ(sources[0]->searches, 2);
}

TEST_F(Paging, AFailingRepositoryIsReportedAndShiftsNoPageWhenItRecovers) {
    use({20, 20});
    sources[0]->before_answering = [] { throw Error{"Down"}; };
    EXPECT_THAT(page(0), testing::AllOf(testing::SizeIs(16), testing::Each(StartsWith("r1:"))));
    EXPECT_THAT(output.lines(), ElementsAre("Error: Failed to search a repository: Down"));
    EXPECT_THAT(unanswered, ElementsAre("r0: Down"));

    sources[0]->before_answering = [] {};
    // r0 answers again by now, but page 0 was filled with r1:0 to r1:15, so page 1 must go on with
    // what r1 has left. Letting r0 in here would move results between pages already shown.
    EXPECT_THAT(page(1), testing::UnorderedElementsAre("r1:16", "r1:17", "r1:18", "r1:19"));
    EXPECT_THAT(unanswered, IsEmpty());
    // Going back to page 0 does bring in the recovered repository, and the total then covers both.
    EXPECT_THAT(page(0), testing::Contains("r0:0"));
    EXPECT_EQ(total, 40U);
}

TEST_F(Paging, CopesWithARepositoryThatAnswersInPiecesOrMisstatesItsTotal) {
    use({20});
    // The total claims far more than the twenty results that exist, and they arrive five at a
    // time. Page 0 has to ask repeatedly to reach sixteen, and page 1 has to settle for four once
    // nothing more comes.
    sources[0]->total = std::numeric_limits<std::uint64_t>::max();
    sources[0]->most_at_once = 5;
    EXPECT_EQ(page(0).size(), 16U);
    EXPECT_EQ(page(1).size(), 4U);

    use({3});
    // A stated total of zero must not hide results that were in fact returned.
    sources[0]->total = 0;
    EXPECT_EQ(page(0).size(), 3U);
}

TEST_F(Paging, OrdersAPageByTheHashOfEachResultAsItsRepositoryWroteIt) {
    // Sixteen results fit on one page, so the whole order can be checked at once.
    use({8, 8});
    const auto hash = [](const std::string& result) {
        // For "r0:5" the hashed bytes are eight zero bytes, "r0", 0xff, "5" and 0xff. The byte
        // 0xff does not occur in UTF-8, so it marks where each part ends. The fixed offsets
        // require repository ids of two characters.
        return sip_hash(std::string(8, '\0') + result.substr(0, 2) + '\xff' + result.substr(3) + '\xff');
    };
    EXPECT_TRUE(std::ranges::is_sorted(page(0), {}, hash));
}

TEST(SipHash, AgreesWithAnotherImplementation) {
    // "abc" is shorter than one eight-byte block of SipHash, while the 23 bytes of the other text
    // make two full blocks and a rest of seven. A change in either value would also reorder the
    // pages of the paged search.
    EXPECT_EQ(sip_hash("abc"), 0xc03bc3a0042630f2U);
    EXPECT_EQ(sip_hash("a text of several words"), 0xc28c544ed1fa9067U);
}

} // namespace
} // namespace zorv::pkg
