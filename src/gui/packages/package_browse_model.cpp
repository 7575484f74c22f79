/*
 * Keeps the package search being composed and turns its changes into requests for one page of
 * results. Setters write to wanted_ or repository_ and end in set_page(0), which announces the
 * change and, once start() has run, calls search(). Answers arrive in take_results(), which keeps
 * the last good page in found_; the results, page count and unanswered lines are read from there,
 * so an old page stays readable while a new one loads or after a failure.
 */
#include "gui/packages/package_browse_model.h"

#include "gui/failure_text.h"
#include "gui/loader_ids.h"
#include "gui/packages/package_options.h"
#include "gui/packages/package_presentation.h"
#include "gui/qt_text.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {
namespace {

/// A repository may claim any number of results.
constexpr std::uint64_t most_pages = 1 << 16;

// Empty text means no restriction and is stored as nullopt; repository() and text() turn it back
// into empty text.
std::optional<std::string> unless_empty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional{text.toStdString()};
}

} // namespace

void PackageBrowseModel::start() {
    // Setters called before this only record their values, so the single search below covers them
    // all.
    started_ = true;
    repositories_.ask({});
    search();
}

QString PackageBrowseModel::repository() const {
    return to_qt(repository_.value_or(""));
}

void PackageBrowseModel::set_repository(const QString& id) {
    if (id == repository())
        return;
    repository_ = unless_empty(id);
    // Has to precede the signals and the search, so that neither works with a type or category the
    // new repository lacks.
    fit_to_repository();
    Q_EMIT optionsChanged();
    set_page(0);
}

QString PackageBrowseModel::text() const {
    return to_qt(wanted_.search.value_or(""));
}

void PackageBrowseModel::set_text(const QString& text) {
    wanted_.search = unless_empty(text);
    set_page(0);
}

QString PackageBrowseModel::type() const {
    // front() relies on wanted_.types holding exactly one type, which the initial value and each
    // assignment in this class preserve.
    return to_qt(to_string(wanted_.types.front()));
}

void PackageBrowseModel::set_type(const QString& id) {
    if (id == type())
        return;
    wanted_.types = {parse_package_type(id.toStdString()).value_or(PackageType::Mod)};
    set_page(0);
}

QStringList PackageBrowseModel::minecraft_versions() const {
    return to_qt_list(wanted_.minecraft_versions);
}

void PackageBrowseModel::set_minecraft_versions(const QStringList& versions) {
    wanted_.minecraft_versions = from_qt_list(versions);
    set_page(0);
}

QStringList PackageBrowseModel::loaders() const {
    return to_loader_ids(wanted_.loaders);
}

void PackageBrowseModel::set_loaders(const QStringList& ids) {
    wanted_.loaders = from_loader_ids(ids);
    set_page(0);
}

QStringList PackageBrowseModel::categories() const {
    QStringList ids;
    for (const auto category : wanted_.categories)
        ids.append(to_qt(to_string(category)));
    return ids;
}

void PackageBrowseModel::set_categories(const QStringList& ids) {
    wanted_.categories.clear();
    // Ids that do not parse are dropped without notice, whereas set_type() replaces such an id
    // with mods.
    for (const auto& id : ids)
        if (const auto category = parse_package_category(id.toStdString()))
            wanted_.categories.push_back(*category);
    set_page(0);
}

bool PackageBrowseModel::is_filtered() const {
    return !wanted_.minecraft_versions.empty() || !wanted_.loaders.empty() || !wanted_.categories.empty();
}

// Pages count from zero and must not be negative, since search() casts the number to an unsigned
// type.
void PackageBrowseModel::set_page(int page) {
    page_ = page;
    Q_EMIT searchChanged();
    if (started_)
        search();
}

void PackageBrowseModel::resetFilters() {
    // Replaces the whole of wanted_, so the search text goes as well; the page size has to be
    // given again.
    wanted_ = {.count = page_size, .types = wanted_.types};
    set_page(0);
}

bool PackageBrowseModel::is_without_repositories() const {
    // False while the metadata has yet to arrive, so that "none" is not reported too early.
    const auto known = repositories_.value();
    return known && known->empty();
}

QVariantList PackageBrowseModel::repository_choices() const {
    const auto known = repositories_.value();
    return known ? repository_options(*known) : repository_options({});
}

QVariantList PackageBrowseModel::type_choices() const {
    return package_type_options(chosen_repository());
}

QVariantList PackageBrowseModel::category_choices() const {
    return category_options(chosen_repository());
}

QString PackageBrowseModel::error() const {
    return search_.error() ? shown_failure(*search_.error()) : QString{};
}

QString PackageBrowseModel::error_details() const {
    return search_.error() ? failure_details(*search_.error()) : QString{};
}

QVariantList PackageBrowseModel::results() const {
    QVariantList cards;
    if (!found_)
        return cards;
    for (const auto& [request, preview, sort_key] : found_->page.results) {
        FoundPackage card{.request = to_qt(request.text())};
        // Without a preview, or with an empty one, the card carries the request alone and its
        // preview stays undefined.
        if (preview && !preview->meta->is_empty())
            card.preview = package_card(request, *preview);
        cards.append(QVariant::fromValue(card));
    }
    return cards;
}

QString PackageBrowseModel::unanswered() const {
    QStringList lines;
    if (found_)
        for (const auto& [repository, reason] : found_->page.unanswered)
            lines.append(
                translated(window_msg::RepositoryNotAsked, ph::repo = repository, ph::error = reason));
    return lines.join('\n');
}

int PackageBrowseModel::page_count() const {
    // Rounds up: 33 results give (33 + 15) / 16 = 3 pages. The cap applied first keeps the result
    // within 65536 pages, so the cast to int cannot overflow.
    const auto total = found_ ? std::min(found_->page.total, most_pages * page_size) : 0;
    return static_cast<int>((total + page_size - 1) / page_size);
}

pkg::RepoMetadata PackageBrowseModel::chosen_repository() const {
    const auto known = repositories_.value();
    // With no repository chosen, its metadata not yet here or its id unknown, the default metadata
    // declares nothing, which offers() takes as having everything.
    return known && repository_ && known->contains(*repository_) ? known->at(*repository_)
                                                                 : pkg::RepoMetadata{};
}

void PackageBrowseModel::fit_to_repository() {
    const auto repository = chosen_repository();
    // offers() fails only on a list that is not empty, so front() is valid here.
    if (!offers(repository.package_types, wanted_.types.front()))
        wanted_.types = {repository.package_types.front()};
    const auto is_offered = [&](auto category) { return offers(repository.package_categories, category); };
    // One category that is not offered clears the whole selection, not just that category.
    if (!std::ranges::all_of(wanted_.categories, is_offered))
        wanted_.categories.clear();
}

void PackageBrowseModel::search() {
    auto parameters = wanted_;
    parameters.skip = static_cast<std::uint64_t>(page_) * page_size;
    // Page 2 skips 2 * 16 = 32 results. The cache of the last good page is handed on to the next
    // search.
    search_.ask({std::move(parameters), repository_, found_ ? found_->cache : nullptr});
}

void PackageBrowseModel::take_results() {
    // A value seen while a search is still loading is not taken, and comparing pointers avoids
    // announcing the same page twice. The status signal goes out regardless, as loading or the
    // error may have changed.
    if (const auto found = search_.value(); found && found != found_ && !search_.loading()) {
        found_ = found;
        Q_EMIT resultsChanged();
    }
    Q_EMIT statusChanged();
}

} // namespace zorv::gui

#include "moc_package_browse_model.cpp"
