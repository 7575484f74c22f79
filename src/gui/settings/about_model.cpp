/*
 * Gathers the facts for the about page from three sources: the runtime configuration, the host
 * platform, and a query that start() sends. The query's part fills in when its answer arrives and
 * the changed signal makes QML read the facts again.
 */
#include "gui/settings/about_model.h"

#include "common/runtime_config.h"
#include "gui/qt_text.h"

namespace zorv::gui {

QVariantMap AboutModel::facts() const {
    const auto fetched = about_.value();
    // Before the answer, a default value stands in, so the map has the same keys throughout.
    const auto about = fetched ? *fetched : app::AboutInfo{};
    const auto& launcher = runtime_config().launcher;
    // A bool cannot say "not known", so this text is used below only once the answer has come.
    const auto* package_type = about.portable ? "Portable" : "Installed";
    return {{"name", to_qt(launcher.name)},
            {"version", to_qt(launcher.version)},
            {"packageType", fetched ? package_type : ""},
            {"buildNumber", to_qt(about.build_number)},
            {"releaseDate", to_qt(about.release_date)},
            {"system", to_qt(platform::host_system().display_name)},
            {"systemVersion", to_qt(about.system.version)},
            {"edition", to_qt(about.system.edition)},
            {"bitness", QString::number(QSysInfo::WordSize) + "-bit"},
            {"architecture", to_qt(platform::architecture)}};
}

} // namespace zorv::gui

#include "moc_about_model.cpp"
