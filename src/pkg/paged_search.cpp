#include "pkg/paged_search.h"

#include "base/error.h"
#include "base/parallel.h"
#include "pkg/search.h"
#include "pkg/sip_hash.h"

#include <algorithm>
#include <functional>
#include <limits>

// The results of several repositories are dealt into one list like cards: one from each in turn, for as long
// as it has any. The totals alone then say which of its results each repository gives to any page.

namespace zorv::pkg {
namespace {

using Count = std::uint64_t;

Count saturating_add(Count a, Count b) {
    return a + std::min(b, std::numeric_limits<Count>::max() - a);
}

/// How many results each repository has given when `dealt` have been dealt.
std::vector<Count> deal(const std::vector<Count>& totals, Count dealt) {
    std::vector<Count> given(totals.size());
    for (bool anyone_gave = true; dealt > 0 && anyone_gave;) {
        Count givers = 0;
        for (std::size_t i = 0; i < totals.size(); ++i)
            givers += given[i] < totals[i] ? 1 : 0;
        anyone_gave = givers > 0;

        const Count rounds = anyone_gave ? std::max<Count>(dealt / givers, 1) : 0;
        for (std::size_t i = 0; i < totals.size(); ++i) {
            const Count more = std::min({rounds, totals[i] - given[i], dealt});
            given[i] += more;
            dealt -= more;
        }
    }
    return given;
}

/// One repository while a page is being made.
struct Source {
    std::string repository;
    PackageSearchCache::Matches* matches;
    /// Its part of the page, as positions among its own results.
    Count begin = 0;
    Count end = 0;
    /// It has failed, or has run out of results before its total: asking again now is of no use.
    bool spent = false;

    Count first_missing() const {
        Count position = begin;
        while (position < end && matches->results.contains(position))
            ++position;
        return position;
    }

    bool must_be_asked() const { return !spent && (!matches->total || first_missing() < end); }

    /// Until it has answered, a repository is taken to be inexhaustible.
    Count assumed_total() const {
        return matches->total.value_or(spent ? 0 : std::numeric_limits<Count>::max());
    }
};

void share_page(std::vector<Source>& sources, const PackageSearchParameters& parameters) {
    std::vector<Count> totals;
    totals.reserve(sources.size());
    for (const Source& source : sources)
        totals.push_back(source.assumed_total());
    const auto before = deal(totals, parameters.skip);
    const auto after = deal(totals, saturating_add(parameters.skip, parameters.count));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i].begin = before[i];
        sources[i].end = after[i];
    }
}

PkgRequest request_from(const std::string& repository, std::string_view text) {
    auto request = PkgRequest::parse(text, PkgRequestSource::repository());
    if (!request.repository)
        request.repository = repository;
    return request;
}

/// Mixes a page in a way that depends only on the text and the results, so that no repository always leads.
std::uint64_t sort_key(const std::optional<std::string>& search, const std::string& repository,
                       const std::string& result) {
    std::string bytes(8, '\0');
    if (search) {
        bytes.front() = 1;
        bytes += *search + '\xff';
    }
    return sip_hash(bytes + repository + '\xff' + result + '\xff');
}

/// Asks for a whole page's worth, which often serves the next page as well.
void fetch_more(Source& source, PackageSearchParameters parameters, PkgRegistry& registry, const Job& job) {
    parameters.skip = source.first_missing();
    const auto answer = search_packages(registry, source.repository, parameters, job);

    // Some plugins name a package differently in the two places, with its slug in one only.
    std::map<PkgRequest, PackageMetaAndProps> previews;
    for (const auto& [text, preview] : answer.previews)
        previews.emplace(request_from(source.repository, text), preview);

    Count position = parameters.skip;
    for (const std::string& text : answer.results) {
        FoundPackage found{.request = request_from(source.repository, text),
                           .sort_key = sort_key(parameters.search, source.repository, text)};
        if (const auto preview = previews.find(found.request); preview != previews.end())
            found.preview = preview->second;
        source.matches->results.emplace(position++, std::move(found));
    }
    source.spent = answer.results.empty() && source.matches->total;
    // A total that is too low must not hide the results that came with it.
    if (!source.matches->total)
        source.matches->total = std::max(answer.total_results, answer.results.empty() ? 0 : position);
}

/// Brings in what the page lacks. A second round is rare: it takes a total that changes the shares.
void fill_page(std::vector<Source>& sources, const PackageSearchParameters& parameters,
               const std::function<void(Source&, const std::stop_token&)>& fetch,
               const std::stop_token& stop) {
    while (true) {
        share_page(sources, parameters);
        std::vector<Source*> asked;
        for (Source& source : sources)
            if (source.must_be_asked())
                asked.push_back(&source);
        if (asked.empty())
            return;
        parallel_for(
            {.count = asked.size(),
             .limit = asked.size(),
             .work = [&](std::size_t index, const std::stop_token& own) { fetch(*asked[index], own); }},
            stop);
    }
}

PackageSearchPage gather_page(const std::vector<Source>& sources) {
    PackageSearchPage page;
    for (const Source& source : sources) {
        const auto& results = source.matches->results;
        for (auto it = results.lower_bound(source.begin); it != results.lower_bound(source.end); ++it)
            page.results.push_back(it->second);
        page.total = saturating_add(page.total, source.matches->total.value_or(0));
    }
    return page;
}

void reset_unless_same_search(PackageSearchCache& cache, PackageSearchParameters parameters,
                              const std::optional<std::string>& repository) {
    parameters.skip = 0;
    parameters.count = 0;
    if (cache.parameters != parameters || cache.repository != repository)
        cache = {std::move(parameters), repository};
}

} // namespace

PackageSearchPage search_repository(PackageSearchCache& cache, const std::string& repository,
                                    const PackageSearchParameters& parameters, PkgRegistry& registry,
                                    const Job& job) {
    if (parameters.count == 0)
        return {};
    reset_unless_same_search(cache, parameters, repository);

    std::vector<Source> sources{{repository, &cache.by_repository[repository]}};
    const auto fetch = [&](Source& source, const std::stop_token& stop) {
        fetch_more(source, parameters, registry, {job.output, job.questions, stop});
    };
    fill_page(sources, parameters, fetch, job.stop);
    return gather_page(sources);
}

PackageSearchPage search_all_repositories(PackageSearchCache& cache,
                                          const PackageSearchParameters& parameters, PkgRegistry& registry,
                                          const Job& job) {
    if (parameters.count == 0)
        return {};
    reset_unless_same_search(cache, parameters, std::nullopt);

    // A repository that joined late would shift every page, so one that has only ever failed gets its next
    // chance when the player is back on the first.
    const bool pages_are_dealt =
        parameters.skip > 0 && std::ranges::any_of(cache.by_repository, [](const auto& entry) {
            return entry.second.total.value_or(0) > 0;
        });
    std::vector<Source> sources;
    for (const auto& repository : registry.repositories()) {
        if (names_all_listed_packages(repository->get_id()))
            continue;
        auto& matches = cache.by_repository[repository->get_id()];
        if (matches.total || !pages_are_dealt)
            sources.push_back({repository->get_id(), &matches});
    }

    std::vector<std::optional<std::string>> failures(sources.size());
    const auto fetch = [&](Source& source, const std::stop_token& stop) {
        if (const auto failure = attempt([&] {
                fetch_more(source, parameters, registry, {job.output, job.questions, stop});
            })) {
            job.output.show(TextKind::Error, "Failed to search a repository: " + failure->report());
            failures[static_cast<std::size_t>(&source - sources.data())] = failure->one_line();
            source.spent = true;
        }
    };
    fill_page(sources, parameters, fetch, job.stop);

    auto page = gather_page(sources);
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (failures[i])
            page.unanswered.push_back({sources[i].repository, *failures[i]});
    std::ranges::stable_sort(page.results, {}, &FoundPackage::sort_key);
    return page;
}

} // namespace zorv::pkg
