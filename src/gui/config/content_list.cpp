/*
 * Turns content items and fetched package details into the rows of the content tab. `show` settles
 * each row's title and type and sorts the rows into `all_`; `apply_filter` then describes those
 * that pass into `shown_`, the list that views read. A change of filter, expansion or failures
 * repeats only that second step, so it keeps the order and needs no new items. Package data is
 * looked up in `details_` again for each description, not stored in the row.
 */
#include "gui/config/content_list.h"

#include "base/text.h"
#include "gui/pictures/assets.h"
#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using Kind = ContentItem::Kind;

/// What became of loading the package, if it is an `Outcome`.
template <class Outcome>
const Outcome* find_outcome(const PackageDetails& details, const PkgRequest& request) {
    // A request that is absent gives null, just as one with another outcome does. Callers that
    // must tell loading from failed therefore ask for both outcomes.
    const auto found = details.find(request);
    return found == details.end() ? nullptr : std::get_if<Outcome>(&found->second);
}

const pkg::PackageMetaAndProps* find_package(const PackageDetails& details, const PkgRequest& request) {
    return find_outcome<pkg::PackageMetaAndProps>(details, request);
}

QString picture_of(const pkg::PackageMetaAndProps* package) {
    return package ? Assets::webSource(to_qt(package->meta->icon.value_or(""))) : QString{};
}

// The badge shows the request if there is one, else what is installed. With 1.2 locked, an open
// pattern gives "1.2" with a tag, while a pattern written 1.3 gives "1.3" with a lock and the tip
// "Requested version 1.3, installed version 1.2".
QVariantMap version_badge(const ContentItem& item) {
    const auto& pattern = item.request.content_version;
    const auto installed = to_qt(item.locked_version.value_or("None"));
    if (pattern.is_any())
        return {{"text", installed},
                {"icon", "tag"},
                {"tip", item.locked_version ? "Installed version " + installed : "No version"}};

    const auto requested = to_qt(pattern.to_string());
    auto tip = "Requested version " + requested;
    // The two are compared as text, so a pattern that admits the installed version but is written
    // differently still has both named.
    if (item.locked_version)
        tip = requested == installed ? "Requested and installed version " + requested
                                     : tip + ", installed version " + installed;
    return {{"text", requested}, {"icon", "lock"}, {"tip", tip}};
}

} // namespace

void ContentList::show(std::vector<ContentItem> items, PackageDetails details) {
    // Must come before the loop, which looks packages up in the member.
    details_ = std::move(details);
    all_.clear();
    for (auto& item : items) {
        Row row{.display_name = item.name, .type = item.type};
        if (const auto* package = item.kind == Kind::Addon ? nullptr : find_package(details_, item.request)) {
            row.display_name = package->meta->name.value_or(item.name);
            if (!package->props->types.empty())
                row.type = package->props->types.front();
        }
        // The move comes last, because the name, type and request of the item are read above.
        row.item = std::move(item);
        all_.push_back(std::move(row));
    }
    // Kinds sort in the order of their declaration, so modpacks lead and addons close. Names
    // compare by character code, which puts "Zoom" before "apple", and equal ones keep the order
    // in which they came.
    std::ranges::stable_sort(
        all_, {}, [](const Row& row) { return std::tie(row.item.kind, row.display_name); });
    apply_filter();
}

void ContentList::set_filter(ContentFilter filter) {
    filter_ = std::move(filter);
    apply_filter();
}

// Expansion is remembered by item name and not by row, so it outlasts a new `show`, and items of
// the same name open together.
void ContentList::toggle_expanded(const std::string& name) {
    if (expanded_.erase(name) == 0)
        expanded_.insert(name);
    apply_filter();
}

void ContentList::set_failures(std::map<std::string, std::string> failures) {
    // Spares the views a rebuilt list when nothing is new, as the failures are handed in again
    // after each change of the draft.
    if (failures == failures_)
        return;
    failures_ = std::move(failures);
    apply_filter();
}

bool ContentList::passes(const Row& row, std::string_view lowered_search) const {
    using Origin = ContentFilter::Origin;
    const auto origin = row.item.configured ? Origin::Configured : Origin::Dependencies;
    // Addons are neither configured nor dependencies here, so they appear only under `All`.
    if (filter_.origin != Origin::All && (row.item.kind == Kind::Addon || filter_.origin != origin))
        return false;
    // A row without a type fails any type filter, which can hide a package until its details
    // arrive.
    if (filter_.type && row.type != filter_.type)
        return false;
    return lowered_search.empty() || contains(to_lower(row.display_name), lowered_search);
}

void ContentList::apply_filter() {
    const auto search = to_lower(filter_.search);
    QList<QVariantMap> rows;
    for (const auto& row : all_)
        if (passes(row, search))
            rows.append(describe_row(row));
    shown_.assign(std::move(rows));
}

QVariantMap ContentList::describe_row(const Row& row) const {
    const auto& item = row.item;
    const bool is_addon = item.kind == Kind::Addon;
    const auto* package = is_addon ? nullptr : find_package(details_, item.request);
    const auto* failure = is_addon ? nullptr : find_outcome<Error>(details_, item.request);
    // Neither details nor an error means that no answer has come yet. Addons have nothing to fetch
    // and so never load.
    const bool loading = !is_addon && !package && !failure;
    // Addons get the end iterator, which reads below as no failure, since their request means
    // nothing.
    const auto installing = is_addon ? failures_.end() : failures_.find(item.request.text());
    return {
        {"name", to_qt(item.name)},
        {"title", loading ? "Loading" : to_qt(failure ? failure->player_sentence() : row.display_name)},
        {"request", is_addon ? QString{} : to_qt(item.request.text())},
        {"picture", picture_of(package)},
        {"type", to_qt(row.type ? to_string(*row.type) : "")},
        {"version", item.kind == Kind::Package ? version_badge(item) : QVariant{}},
        {"loading", loading},
        {"failed", failure != nullptr},
        {"installFailure", installing == failures_.end() ? QString{} : to_qt(installing->second)},
        {"isModpack", item.kind == Kind::Modpack},
        {"isAddon", is_addon},
        {"missing", item.configured && !(item.installed && item.files_present)},
        {"inherited", item.inherited},
        {"dependency", !item.configured && item.installed},
        {"removable", item.kind == Kind::Package && item.configured && !item.inherited},
        {"lines", expanded_.contains(item.name) ? expanded_lines(item) : QVariantList{}},
    };
}

// Only a package lists its addon files, whereas bundled packages are listed for whatever item has
// them. One that is still loading or has failed goes by its request text.
QVariantList ContentList::expanded_lines(const ContentItem& item) const {
    QVariantList lines;
    if (item.kind == Kind::Package) {
        for (const auto& addon : item.addons)
            lines.append(QVariantMap{{"text", to_qt(addon.file_name)},
                                     {"icon", Assets::packageTypeIcon(to_qt(to_string(addon.kind)))}});
    }
    for (const auto& request : item.modpack_packages) {
        const auto* package = find_package(details_, request);
        const auto name = package ? package->meta->name : std::nullopt;
        lines.append(QVariantMap{{"text", to_qt(name.value_or(request.full_text()))},
                                 {"icon", "box"},
                                 {"picture", picture_of(package)},
                                 {"request", to_qt(request.text())}});
    }
    return lines;
}

} // namespace zorv::gui
