#pragma once

#include "app/ops/versions.h"
#include "common/loader.h"

#include <span>

namespace zorv::gui {

using VersionStatuses = std::map<std::string, app::VersionStatus>;

/// A variant of the catalogue whose loader no plugin provides: launched, it would be plain Minecraft.
bool needs_plugin(const app::VersionCatalogEntry& entry, std::span<const Loader> provided);

/// An entry without a status of its own has that of its base version, unless it is a loader variant: its
/// loader is installed at its first launch, by a plugin that provides it, and only then is it installed.
app::VersionStatus status_of(const app::VersionCatalogEntry& entry, const VersionStatuses& statuses,
                             std::span<const Loader> provided);

/// Whether the version that the entry builds on is installed, so that only its loader is missing.
bool has_installed_base(const app::VersionCatalogEntry& entry, const VersionStatuses& statuses);

enum class InstalledFilter { All, Installed, NotInstalled };
enum class VersionSort { Newest, Oldest, Name };

/// An empty search or list lets everything pass.
struct VersionFilter {
    std::string search{};
    std::vector<std::string> types{};
    std::vector<Loader> loaders{};
    InstalledFilter installed = InstalledFilter::All;
    VersionSort sort = VersionSort::Newest;

    bool operator==(const VersionFilter&) const = default;
};

/// The catalogue, with all the work done beforehand that a keystroke in the search would otherwise repeat.
class VersionIndex {
public:
    explicit VersionIndex(std::vector<app::VersionCatalogEntry> catalog);

    /// The entries live as long as the index.
    std::vector<const app::VersionCatalogEntry*> select(const VersionFilter& filter,
                                                        const VersionStatuses& statuses,
                                                        std::span<const Loader> provided) const;

private:
    struct Row {
        app::VersionCatalogEntry entry;
        Loader loader;
        std::string search_text;
    };

    std::vector<Row> rows_;
    /// Positions in `rows_`.
    std::vector<std::size_t> by_name_;
};

/// The catalogue's query, indexing its result while still on the worker.
struct FetchVersionIndex {
    static constexpr auto depends_on = app::FetchVersionCatalog::depends_on;
    VersionIndex run(app::Context& context) const {
        return VersionIndex{app::FetchVersionCatalog{}.run(context)};
    }
    bool operator==(const FetchVersionIndex&) const = default;
};

} // namespace zorv::gui
