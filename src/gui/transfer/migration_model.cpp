/*
 * Drives the migration form: a new list of formats selects its first entry, a new selection starts
 * a check for instances, and the check's outcome decides the notice and whether `migrate` may run.
 */
#include "gui/transfer/migration_model.h"

#include "gui/qt_text.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {

// The connections come before `offer_formats`, so that even an immediate answer selects a format
// and starts its check.
void MigrationModel::start() {
    connect(this, &FormatChoice::formatChanged, this, &MigrationModel::check_launcher);
    connect(this, &FormatChoice::formatsChanged, this, [this] {
        set_format(offered().empty() ? QString{} : to_qt(offered().front().id));
    });
    offer_formats(&Format::migrating);
    // `notice` is text already translated, so QML has to read it again when the language changes.
    connect(&UiLanguage::instance(), &UiLanguage::changed, this, &MigrationModel::checked);
}

void MigrationModel::check_launcher() {
    // They were instances of the launcher before.
    picked_.clear();
    Q_EMIT changed();
    if (chosen())
        check_.ask({chosen()->id});
    else
        check_.withdraw();
    Q_EMIT checked();
}

QStringList MigrationModel::found() const {
    return check_.value() ? to_qt_list(*check_.value()) : QStringList{};
}

// The order of the tests matters: an empty `found` means that there are no instances only once a
// check has ended without error.
QString MigrationModel::notice() const {
    if (!check_.input())
        return translated(window_msg::SelectALauncher);
    if (check_.loading())
        return translated(window_msg::CheckingForLauncher);
    if (const auto* error = check_.error())
        return translated(window_msg::FailedToCheckForLauncher, ph::error = error->one_line());
    return found().isEmpty() ? translated(window_msg::NoInstancesToMigrate) : QString{};
}

void MigrationModel::migrate() {
    if (!require_format() || !can_migrate())
        return;
    backend().run(
        app::MigrateInstances{.format = chosen()->id, .instances = from_qt_list(picked_), .link = link_});
}

} // namespace zorv::gui

#include "moc_migration_model.cpp"
