/*
 * Gathers what the page of one package shows from three separate queries: details, versions and
 * repository metadata. `set_request` starts all three, and the callback of each leads to a signal
 * on which QML reads the properties again. The getters work from whatever has come so far, so the
 * page can be shown before the answers or after a failure. The install methods only open a dialog.
 */
#include "gui/packages/package_view_model.h"

#include "gui/failure_text.h"
#include "gui/packages/package_presentation.h"
#include "gui/pictures/assets.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"

namespace zorv::gui {

QString PackageViewModel::request() const {
    return to_qt(request_.text());
}

void PackageViewModel::set_request(const QString& text) {
    // Set before the queries start, as the getters that their callbacks lead to read `request_`
    // too.
    request_ = PkgRequest::parse(text.toStdString());
    details_.ask(app::package_details_query(request_));
    versions_.ask({request_});
    repositories_.ask({});
}

QString PackageViewModel::error() const {
    return details_.error() ? shown_failure(*details_.error()) : QString{};
}

QString PackageViewModel::error_details() const {
    return details_.error() ? failure_details(*details_.error()) : QString{};
}

QVariantMap PackageViewModel::header() const {
    const auto details = details_.value();
    const bool names_loaders = details && details->props->supported_loaders;
    return {{"title", details ? to_qt(meta().name.value_or(request_.full_text())) : "Loading"},
            {"summary", to_qt(meta().description.value_or("..."))},
            {"icon", to_qt(meta().icon.value_or(""))},
            {"banner", Assets::webSource(to_qt(meta().banner.value_or("")))},
            {"loaders", names_loaders ? distinct_loaders(*details->props->supported_loaders) : QStringList{}},
            {"flags", details ? flag_tags(details->flags) : QVariantList{}}};
}

QString PackageViewModel::description() const {
    return to_qt(meta().long_description.value_or(""));
}

bool PackageViewModel::description_is_html() const {
    return meta().long_description_format == pkg::LongDescriptionFormat::Html;
}

QStringList PackageViewModel::gallery() const {
    QStringList sources;
    // An address that `webSource` turns down keeps its place, as a picture that fails to load.
    if (const auto& addresses = meta().gallery)
        for (const auto& address : *addresses)
            sources.append(Assets::webSource(to_qt(address)));
    return sources;
}

QVariantList PackageViewModel::facts() const {
    return package_facts(request_, meta());
}

QVariant PackageViewModel::repository() const {
    if (!request_.repository)
        return {};
    const auto& id = *request_.repository;
    const auto known = repositories_.value();
    // Until the metadata has come, or for an id it does not list, the badge is made from the id
    // and blank metadata.
    return repository_badge(id, known && known->contains(id) ? known->at(id) : pkg::RepoMetadata{});
}

QString PackageViewModel::versions_error() const {
    return versions_.error() ? shown_failure(*versions_.error()) : QString{};
}

void PackageViewModel::installVersion(const QString& version) {
    // A copy, so that choosing a version does not change the request that the page shows.
    auto pinned = request_;
    pinned.content_version = VersionPattern::single(version.toStdString());
    front().set_modal(modal::InstallPackage{std::move(pinned)});
}

void PackageViewModel::installLatestStable() {
    const auto releases = versions_.value();
    // With no versions yet, or no stable one among them, the dialog gets the request as it stands.
    if (const auto version = releases ? latest_stable(*releases) : std::nullopt)
        installVersion(to_qt(*version));
    else
        front().set_modal(modal::InstallPackage{request_});
}

const pkg::PackageMetadata& PackageViewModel::meta() const {
    // Static because a reference to it is returned. Its unset fields bring out the callers'
    // `value_or` defaults.
    static const pkg::PackageMetadata blank;
    const auto details = details_.value();
    return details ? *details->meta : blank;
}

void PackageViewModel::take_versions() {
    QList<QVariantMap> rows;
    if (const auto releases = versions_.value())
        for (const auto& release : *releases)
            rows.append(release_row(release));
    // Without a value this empties the list. The rows go in before the signal, so that its
    // handlers find them in place.
    version_rows_.assign(std::move(rows));
    Q_EMIT versionsChanged();
}

} // namespace zorv::gui

#include "moc_package_view_model.cpp"
