/*
 * Answers which catalogue versions match a filter, and what state each is in. The index prepares a
 * search text and an order by name once, so that `select` only has to test rows and collect them.
 * Installation states and the provided loaders are passed in with each call, because they can
 * change while the catalogue stays the same.
 */
#include "gui/versions/version_index.h"

#include "base/text.h"
#include "common/loader.h"

#include <algorithm>
#include <numeric>

namespace zorv::gui {
namespace {

/// Ids and search terms alike are compared without case and with blanks for hyphens.
std::string searchable(std::string_view text) {
    return replace_all(to_lower(text), "-", " ");
}

// An empty choice sets no limit.
template <class T>
bool admits(const std::vector<T>& chosen, const T& value) {
    return chosen.empty() || std::ranges::find(chosen, value) != chosen.end();
}

// Compares two answers: whether the entry is not installed, and whether the filter asks for such
// entries. Any status but `NotInstalled` therefore counts as installed.
bool admits(InstalledFilter filter, const app::VersionCatalogEntry& entry, const VersionStatuses& statuses,
            std::span<const Loader> provided) {
    return filter == InstalledFilter::All ||
           (status_of(entry, statuses, provided) == app::VersionStatus::NotInstalled) ==
               (filter == InstalledFilter::NotInstalled);
}

} // namespace

bool is_loader_variant(const app::VersionCatalogEntry& entry) {
    return !entry.local && entry.loader && Loader::from_str(*entry.loader) != Loader::Vanilla;
}

bool needs_plugin(const app::VersionCatalogEntry& entry, std::span<const Loader> provided) {
    return is_loader_variant(entry) &&
           std::ranges::find(provided, Loader::from_str(*entry.loader)) == provided.end();
}

app::VersionStatus status_of(const app::VersionCatalogEntry& entry, const VersionStatuses& statuses,
                             std::span<const Loader> provided) {
    // Comes first, so that a variant whose loader no plugin provides counts as not installed,
    // whatever `statuses` says of it.
    if (needs_plugin(entry, provided))
        return app::VersionStatus::NotInstalled;
    // A loader variant is installed only with its loader's files, which its base alone does not have.
    auto found = statuses.find(entry.name);
    if (found == statuses.end() && entry.base_version && !is_loader_variant(entry))
        found = statuses.find(*entry.base_version);
    return found == statuses.end() ? app::VersionStatus::NotInstalled : found->second;
}

// Only `Installed` counts here; a base with any other status does not.
bool has_installed_base(const app::VersionCatalogEntry& entry, const VersionStatuses& statuses) {
    const auto found = entry.base_version ? statuses.find(*entry.base_version) : statuses.end();
    return found != statuses.end() && found->second == app::VersionStatus::Installed;
}

VersionIndex::VersionIndex(std::vector<app::VersionCatalogEntry> catalog) : by_name_(catalog.size()) {
    std::vector<std::string> names;
    for (auto& entry : catalog) {
        const auto loader = entry.loader.value_or(Loader{Loader::Vanilla}.id());
        // The text is made before the entry is moved into its row, as is the name below. An entry
        // without a loader can be found as vanilla.
        auto text = searchable(entry.name + ' ' + loader + ' ' + entry.base_version.value_or(""));
        names.push_back(to_lower(entry.name));
        rows_.push_back({std::move(entry), Loader::from_str(loader), std::move(text)});
    }
    std::iota(by_name_.begin(), by_name_.end(), 0);
    // Sorts row numbers and leaves the rows in catalogue order: the names "b", "a" give 1, 0.
    // Being stable, it keeps names that differ only in case in catalogue order.
    std::ranges::stable_sort(by_name_, [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
}

// The pointers lead into the index's own rows, so they must not outlive it.
std::vector<const app::VersionCatalogEntry*> VersionIndex::select(const VersionFilter& filter,
                                                                  const VersionStatuses& statuses,
                                                                  std::span<const Loader> provided) const {
    // A hyphen parts terms as a blank does, so "1.21-fabric" finds what "1.21 fabric" finds.
    std::vector<std::string> terms;
    const auto search = searchable(filter.search);
    for (const auto word : split_words(search))
        terms.emplace_back(word);
    const auto passes = [&](const Row& row) {
        // Each term may match anywhere in the text and in any order. An empty search has no terms
        // and lets every row through.
        return std::ranges::all_of(terms,
                                   [&](const auto& term) { return contains(row.search_text, term); }) &&
               admits(filter.types, row.entry.version_type) && admits(filter.loaders, row.loader) &&
               admits(filter.installed, row.entry, statuses, provided);
    };

    std::vector<const app::VersionCatalogEntry*> kept;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (const auto& row = rows_[filter.sort == VersionSort::Name ? by_name_[i] : i]; passes(row))
            kept.push_back(&row.entry);
    // The catalogue's order reversed, which is oldest first only as long as the catalogue lists
    // the newest first.
    if (filter.sort == VersionSort::Oldest)
        std::ranges::reverse(kept);
    return kept;
}

} // namespace zorv::gui
