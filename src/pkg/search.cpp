/*
 * Searches one repository, or all listed packages together. A repository that answers a search
 * itself is taken at its word; otherwise its ids are listed, filtered by text and category, cut to
 * the requested window and given previews. Metadata for filtering is looked up for the whole list,
 * but previews only for the window. Both lookups run in parallel and write by index, so the order
 * of the requests survives.
 */
#include "pkg/search.h"

#include "base/error.h"
#include "base/parallel.h"
#include "base/text.h"
#include "common/io_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace zorv::pkg {
namespace {

// Appends to what is there, so the caller can gather several repositories in one vector.
void append_listed(PackageRepository& repository, std::vector<PkgRequest>& requests, const Job& job) {
    for (std::string& id : repository.list(job))
        requests.push_back({.source = PkgRequestSource::repository(),
                            .id = std::move(id),
                            .repository = repository.get_id()});
}

std::vector<PkgRequest> all_listed_packages(const PkgRegistry& registry, const Job& job) {
    std::vector<PkgRequest> requests;
    with_context("Failed to get available packages from basic repositories", [&] {
        with_context("Failed to retrieve all packages from repos", [&] {
            const auto& repositories = registry.repositories();
            for (auto each = repositories.rbegin(); each != repositories.rend(); ++each) {
                auto& repository = **each;
                with_context(
                    fmt::format("Failed to get all packages from repository '{}'", repository.get_id()),
                    [&] { append_listed(repository, requests, job); });
            }
        });
    });
    // Puts the packages of all repositories in one order, so that for an unchanged listing
    // successive values of skip cut adjoining windows.
    std::sort(requests.begin(), requests.end());
    return requests;
}

/// What `look_up` gives for each request. Each may cost a download, so they are done side by side.
template <class Result, class LookUp>
std::vector<std::optional<Result>> look_up_each(std::span<const PkgRequest> requests, const Job& job,
                                                const LookUp& look_up) {
    // Sized before the work starts, so each task writes only its own slot and the vector never
    // moves under another task. With bool as the result the slots are still separate objects,
    // which the packed elements of a vector<bool> would not be.
    std::vector<std::optional<Result>> results(requests.size());
    parallel_for({.count = requests.size(),
                  .limit = get_transfer_limit(),
                  .work =
                      [&](std::size_t index, const std::stop_token& stop) {
                          // Each lookup gets the stop token that parallel_for hands to its task,
                          // not the caller's, and shares the caller's output and questions.
                          results[index] = look_up(requests[index], Job{job.output, job.questions, stop});
                      }},
                 job.stop);
    return results;
}

// One shared category is enough. An empty wish list accepts everything, but once something is
// wanted, a package that states no categories is turned down.
bool has_wanted_category(const PackageMetadata& metadata, const std::vector<PackageCategory>& wanted) {
    if (wanted.empty())
        return true;
    return metadata.categories &&
           std::ranges::find_first_of(*metadata.categories, wanted) != metadata.categories->end();
}

// The text must arrive in lower case, since only the fields are lowered here. A missing name or
// description counts as empty.
bool mentions(const PkgRequest& request, const PackageMetadata& metadata, std::string_view lower_case_text) {
    const auto holds_text = [&](const std::string& field) {
        return contains(to_lower(field), lower_case_text);
    };
    return holds_text(request.id) || holds_text(metadata.name.value_or("")) ||
           holds_text(metadata.description.value_or(""));
}

/// Only the text and the categories filter here.
std::vector<PkgRequest> matches_among(std::vector<PkgRequest> requests,
                                      const PackageSearchParameters& parameters, PkgRegistry& registry,
                                      const Job& job) {
    // Returns before any metadata is looked up, which spares a lookup for each package. A search
    // text that is present but empty does not take this way out.
    if (!parameters.search && parameters.categories.empty())
        return requests;

    const std::string text = to_lower(parameters.search.value_or(""));
    const auto verdicts = look_up_each<bool>(requests, job, [&](const PkgRequest& request, const Job& item) {
        // A lookup that fails is not caught here, in contrast to preview_of, where a failure only
        // costs the preview.
        const auto metadata = registry.get(request, item)->get_metadata(item.stop);
        return has_wanted_category(*metadata, parameters.categories) && mentions(request, *metadata, text);
    });
    std::vector<PkgRequest> matches;
    // The star is needed: an optional that holds false still counts as true in a condition. It
    // also relies on every slot having been filled once look_up_each returns.
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (*verdicts[i])
            matches.push_back(std::move(requests[i]));
    return matches;
}

/// A package that cannot be had has no preview; one that cannot be read has a blank one.
std::optional<PackageMetaAndProps> preview_of(const PkgRequest& request, PkgRegistry& registry,
                                              const Job& job) {
    std::shared_ptr<const Package> package;
    if (const auto failure = attempt([&] { package = registry.get(request, job); })) {
        log_dropped_failure("a package that cannot be had is listed without a preview", *failure);
        return std::nullopt;
    }

    // Starts with empty objects in place of null pointers, so a preview returned after a failure
    // below can still be read. The flags come from the package before it is parsed.
    PackageMetaAndProps preview{
        std::make_shared<PackageMetadata>(), std::make_shared<PackageProperties>(), package->flags()};
    if (const auto failure = attempt([&] { package->ensure_parsed(job.stop); })) {
        log_dropped_failure("a package that cannot be read is shown with a blank preview", *failure);
        return preview;
    }
    // Metadata and properties are fetched in separate steps, so losing one does not blank the
    // other.
    ignore_failure("a preview without metadata is shown blank",
                   [&] { preview.meta = package->get_metadata(job.stop); });
    ignore_failure("a preview without properties is shown blank",
                   [&] { preview.props = package->get_properties(job.stop); });
    return preview;
}

PackageSearchResults search_among(std::vector<PkgRequest> requests, const PackageSearchParameters& parameters,
                                  PkgRegistry& registry, const Job& job) {
    const auto matches = matches_among(std::move(requests), parameters, registry, job);
    // Both cuts are clamped because a span must not be cut beyond its end. With 25 matches, a skip
    // of 20 and a count of 10, the page holds 5; a skip of 30 becomes 25 and leaves an empty page.
    const auto rest = std::span{matches}.subspan(std::min<std::uint64_t>(parameters.skip, matches.size()));
    const auto page = rest.first(std::min<std::size_t>(parameters.count, rest.size()));
    const auto previews =
        look_up_each<PackageMetaAndProps>(page, job, [&](const PkgRequest& request, const Job& item) {
            return preview_of(request, registry, item);
        });

    // Counts the matches before the window is cut, so a caller can tell how many there are beyond
    // this page.
    PackageSearchResults found{.total_results = matches.size()};
    for (std::size_t i = 0; i < page.size(); ++i) {
        found.results.push_back(page[i].text());
        // A package without a preview keeps its place in the results and is merely absent here.
        if (previews[i])
            found.previews.emplace(found.results.back(), *previews[i]);
    }
    return found;
}

} // namespace

bool names_all_listed_packages(std::string_view repository) {
    return repository == "core" || repository == "std";
}

PackageSearchResults search_packages(PkgRegistry& registry, std::string_view repository,
                                     const PackageSearchParameters& parameters, const Job& job) {
    // Comes first so that an empty window costs no listing or lookup; the total is then not worked
    // out either.
    if (parameters.count == 0)
        return {};
    if (names_all_listed_packages(repository))
        return search_among(all_listed_packages(registry, job), parameters, registry, job);

    PackageRepository* const source = registry.find_repository(repository);
    if (!source)
        return {};
    // An empty optional leads on to listing and filtering here. An answer, even one with no
    // results, is final: skip is not applied again, and only a surplus over count is cut off.
    if (auto found = source->search(parameters, job)) {
        if (found->results.size() > parameters.count)
            found->results.resize(parameters.count);
        return *std::move(found);
    }

    std::vector<PkgRequest> requests;
    with_context(fmt::format("Failed to search package repository {}", repository),
                 [&] { append_listed(*source, requests, job); });
    return search_among(std::move(requests), parameters, registry, job);
}

} // namespace zorv::pkg
