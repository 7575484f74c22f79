/*
 * Serves a package's releases to QML as a flat, read-only list. `show` swaps in a whole shared
 * list between the reset signals, and `data` works out each value from it when asked. `versions_`
 * is never null, and the other methods rely on this when they dereference it.
 */
#include "gui/packages/package_version_list.h"

#include "gui/packages/package_presentation.h"
#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

using Version = pkg::DeclarativeAddonVersion;

constexpr qsizetype most_version_tags = 3;

bool is_stable(const Version& version) {
    return version.conditions.stability != PackageStability::Latest;
}

// The first content version goes before the release's own version. Where neither is there,
// `latest_stable` passes the release over and `data` shows "idk".
std::optional<std::string> name_of(const Version& version) {
    return version.content_versions().empty() ? version.version : version.content_versions().front();
}

// Five patterns give the first three and "...", four entries in all; exactly three are given
// whole.
QStringList minecraft_version_tags(const Version& version) {
    QStringList tags;
    if (const auto& patterns = version.conditions.minecraft_versions)
        for (const auto& pattern : *patterns)
            tags.append(to_qt(pattern.to_string()));
    return tags.size() > most_version_tags ? tags.first(most_version_tags) << "..." : tags;
}

} // namespace

void PackageVersionList::show(std::shared_ptr<const Versions> versions) {
    if (!versions)
        versions = std::make_shared<Versions>();
    // Fetched again and the same: the list keeps its scroll position.
    if (*versions == *versions_)
        return;
    // The swap has to lie between the two calls, or views would go on using rows of the old list.
    beginResetModel();
    versions_ = std::move(versions);
    endResetModel();
}

std::optional<std::string> PackageVersionList::latest_stable() const {
    for (const auto& version : *versions_)
        if (auto name = name_of(version); name && is_stable(version))
            return name;
    return std::nullopt;
}

int PackageVersionList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(versions_->size());
}

QVariant PackageVersionList::data(const QModelIndex& index, int role) const {
    // The `operator[]` below does not check its range, so an index out of range has to end here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto& version = (*versions_)[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Name: return to_qt(name_of(version).value_or("idk"));
    case Stable: return is_stable(version);
    case MinecraftVersions: return minecraft_version_tags(version);
    case Loaders:
        return version.conditions.loaders ? distinct_loaders(*version.conditions.loaders) : QStringList{};
    case Manual: return version.is_manual;
    case ContentVersion:
        return version.content_versions().empty() ? QString{} : to_qt(version.content_versions().front());
    default: return {};
    }
}

QHash<int, QByteArray> PackageVersionList::roleNames() const {
    return {{Name, "name"},
            {Stable, "stable"},
            {MinecraftVersions, "minecraftVersions"},
            {Loaders, "loaders"},
            {Manual, "manual"},
            {ContentVersion, "contentVersion"}};
}

} // namespace zorv::gui

#include "moc_package_version_list.cpp"
