#pragma once

#include "gui/config/content_items.h"
#include "gui/state/row_list.h"

#include <map>

namespace zorv::gui {

using PackageDetails = app::ResultOf<app::FetchPackages>;

struct ContentFilter {
    enum class Origin { Configured, Dependencies, All };

    Origin origin = Origin::All;
    std::optional<PackageType> type{};
    std::string search{};
};

/// The rows of the content tab: named, sorted, filtered and put into words.
class ContentList {
public:
    /// A package without `details` is still loading.
    void show(std::vector<ContentItem> items, PackageDetails details);
    const ContentFilter& filter() const { return filter_; }
    void set_filter(ContentFilter filter);

    void toggle_expanded(const std::string& name);
    /// Why the last update failed with each of these packages, by their request texts.
    void set_failures(std::map<std::string, std::string> failures);

    RowList& rows() { return shown_; }

private:
    struct Row {
        ContentItem item{};
        std::string display_name;
        std::optional<PackageType> type;
    };

    bool passes(const Row& row, std::string_view lowered_search) const;
    void apply_filter();
    QVariantMap describe_row(const Row& row) const;
    QVariantList expanded_lines(const ContentItem& item) const;

    PackageDetails details_;
    ContentFilter filter_;
    std::vector<Row> all_;
    RowList shown_;
    std::set<std::string> expanded_;
    std::map<std::string, std::string> failures_;
};

} // namespace zorv::gui
