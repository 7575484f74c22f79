/*
 * Turns the answer about an instance's files into rows of worlds and a list of screenshot paths,
 * and launches the game straight into a world.
 */
#include "gui/instance/instance_files_model.h"

#include "app/ops/launch.h"
#include "base/safe_paths.h"
#include "gui/qt_text.h"

namespace zorv::gui {

QString InstanceFilesModel::error() const {
    return files_.error() ? to_qt(files_.error()->one_line()) : QString{};
}

void InstanceFilesModel::play(const QString& world) {
    backend().run(
        app::LaunchInstance{id_.toStdString(), {game::QuickPlay::Kind::World, world.toStdString()}});
}

void InstanceFilesModel::rebuild() {
    QList<QVariantMap> worlds;
    QStringList screenshots;
    // Without a value, as after a failure, both lists end up empty.
    if (const auto files = files_.value()) {
        for (const auto& [name, icon] : files->worlds)
            worlds.append({{"name", to_qt(name)}, {"picture", icon ? to_qt(to_utf8(*icon)) : QString{}}});
        for (const auto& file : files->screenshots)
            screenshots.append(to_qt(to_utf8(file)));
    }
    worlds_.assign(std::move(worlds));
    // std::exchange stores the new list and returns the old one, so the signal is sent only when
    // the two differ.
    if (std::exchange(screenshots_, screenshots) != screenshots)
        Q_EMIT screenshotsChanged();
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_instance_files_model.cpp"
