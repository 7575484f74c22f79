/*
 * Fetches the supported loaders and the game versions independently and turns each into options
 * for a select, so one list can fill while the other is still loading.
 */
#include "gui/packages/package_filters_model.h"

#include "gui/pictures/assets.h"
#include "gui/qt_text.h"

namespace zorv::gui {

void PackageFiltersModel::start() {
    loaders_.ask({});
    versions_.ask({});
}

QVariantList PackageFiltersModel::loader_options() const {
    QVariantList options;
    // Before an answer has come the list is simply empty.
    if (const auto loaders = loaders_.value())
        for (const auto& loader : *loaders)
            options.append(QVariantMap{{"value", to_qt(loader.id())},
                                       {"label", to_qt(loader.display_name())},
                                       {"picture", Assets::loaderPicture(to_qt(loader.id()))}});
    return options;
}

QVariantList PackageFiltersModel::version_options() const {
    QVariantList options;
    // Prepending reverses the fetched order: "1.20", "1.21" comes out as "1.21", "1.20".
    if (const auto versions = versions_.value())
        for (const auto& version : *versions)
            options.prepend(QVariantMap{{"value", to_qt(version)}, {"label", to_qt(version)}});
    return options;
}

} // namespace zorv::gui

#include "moc_package_filters_model.cpp"
