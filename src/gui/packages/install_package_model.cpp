/*
 * Drives the dialog that installs a package into an instance or a template, or a modpack as a new
 * instance. Setting the request asks for the package's details and for the items that could
 * receive it. The chosen target is not stored by itself: it is the input of the compatibility_
 * query, so choosing one also starts its check. refresh fills the rows from items(), and install
 * reads the same input to decide what to run.
 */
#include "gui/packages/install_package_model.h"

#include "app/ops/package_install.h"
#include "config/ids.h"
#include "gui/failure_text.h"
#include "gui/packages/package_presentation.h"
#include "gui/pictures/assets.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"

#include <algorithm>

namespace zorv::gui {

QString InstallPackageModel::request() const {
    return to_qt(request_.text());
}

void InstallPackageModel::set_request(const QString& text) {
    request_ = PkgRequest::parse(text.toStdString());
    details_.ask(app::package_details_query(request_));
    items_.ask({});
}

QString InstallPackageModel::title() const {
    const auto details = details_.value();
    return "Install " + to_qt(details && details->meta->name ? *details->meta->name : request_.full_text());
}

QString InstallPackageModel::version_text() const {
    const auto& wanted = request_.content_version;
    return wanted.kind == VersionPattern::Kind::Single ? "Installing version " + to_qt(wanted.version)
                                                       : "Installing best version";
}

bool InstallPackageModel::is_modpack() const {
    const auto details = details_.value();
    return details && std::ranges::count(details->props->types, PackageType::Modpack) > 0;
}

bool InstallPackageModel::is_loading() const {
    // An error ends the loading, which would otherwise never end, as one of the two answers stays
    // missing.
    return error().isEmpty() && !(is_loaded() && items_.value());
}

QString InstallPackageModel::error() const {
    // A failure of the details comes before one of the items; error_details keeps the same order,
    // so that both describe the same failure.
    const auto* error = details_.error() ? details_.error() : items_.error();
    return error ? shown_failure(*error) : QString{};
}

QString InstallPackageModel::error_details() const {
    const auto* error = details_.error() ? details_.error() : items_.error();
    return error ? failure_details(*error) : QString{};
}

void InstallPackageModel::set_tab(Tab tab) {
    if (tab == this->tab())
        return;
    chosen_tab_ = tab;
    // The old target belongs to the other tab. It has to go before refresh, which preselects an
    // instance only while there is no target.
    compatibility_.withdraw();
    refresh();
}

// Finds the target's position in the present list by kind and id, and gives -1 if there is no
// target or the list does not hold it.
int InstallPackageModel::selected() const {
    const auto* target = compatibility_.input();
    const auto listed = items();
    const auto found = std::ranges::find_if(listed, [&](const app::ItemInfo& item) {
        return target && item.kind == target->kind && item.id == target->id;
    });
    return found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
}

void InstallPackageModel::select(int index) {
    // With 3 items, 0 to 2 are accepted; while the list is empty, every index is refused.
    if (index < 0 || index >= std::ssize(items()))
        return;
    const auto& item = items()[static_cast<std::size_t>(index)];
    compatibility_.ask({request_, item.kind, item.id});
}

QString InstallPackageModel::new_id() const {
    return to_qt(new_id_);
}

void InstallPackageModel::set_new_id(const QString& text) {
    // The id is stored as sanitized, not as typed, so can_install and the install see the same
    // text that new_id() shows.
    new_id_ = config::sanitize_id(text.toStdString());
    Q_EMIT changed();
}

QVariantList InstallPackageModel::flags() const {
    const auto details = details_.value();
    return details ? flag_tags(details->flags) : QVariantList{};
}

QString InstallPackageModel::incompatibility() const {
    // Empty both for a package that suits and for a verdict that is not known yet; can_install
    // tells the two apart with is_checking().
    const auto verdict = compatibility_.value();
    return verdict ? to_qt(app::incompatibility_text(*verdict)) : QString{};
}

bool InstallPackageModel::can_install() const {
    if (installing_)
        return false;
    if (tab() == NewInstance)
        return !new_id_.empty();
    // Only a known incompatibility blocks: the install itself refuses a package that does not suit.
    return selected() >= 0 && (is_checking() || incompatibility().isEmpty());
}

void InstallPackageModel::install() {
    if (!can_install())
        return;
    // Called for success and failure alike, so a failed install can be tried again.
    const auto done = [this](const app::Outcome<std::monostate>&) {
        installing_ = false;
        Q_EMIT changed();
    };
    // The target decides, not the tab: the tab for a new instance lists no items to select, and a
    // change of tab withdraws the old target.
    if (const auto* target = compatibility_.input())
        backend().run(app::InstallPackage{request_, target->kind, target->id, is_modpack()}, this, done);
    else
        backend().run(app::InstallModpackAsInstance{request_, new_id_}, this, done);
    // Makes can_install refuse a second press until the outcome arrives.
    installing_ = true;
    Q_EMIT changed();
}

std::span<const app::ItemInfo> InstallPackageModel::items() const {
    const auto all = items_.value();
    // Empty until both the items and the package's details are there, and for a new instance,
    // which needs no target.
    if (!all || !is_loaded() || tab() == NewInstance)
        return {};
    return tab() == Instances ? all->instances : all->templates;
}

void InstallPackageModel::refresh() {
    // Opened from an instance's packages, the dialog starts on that instance, once it is known.
    if (const auto target = front().package_target();
        target && !compatibility_.input() && tab() == Instances) {
        // While the items are still loading this list is empty and nothing is chosen; a later
        // refresh tries again.
        const auto listed = items();
        if (const auto found = std::ranges::find(listed, *target, &app::ItemInfo::id); found != listed.end())
            compatibility_.ask({request_, found->kind, found->id});
    }
    QList<QVariantMap> rows;
    // The rows keep the order of items(), because select and selected() identify a row by its
    // position there.
    for (const auto& item : items())
        rows.append({{"name", to_qt(item.name.value_or(item.id))},
                     {"picture", item.icon ? Assets::iconSource(to_qt(*item.icon)) : QString{}}});
    targets_.assign(std::move(rows));
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_install_package_model.cpp"
