/*
 * Runs the import or export form: `start` offers the formats for its direction, and `submit`
 * checks the fields, starts the operation and closes the dialog.
 */
#include "gui/transfer/transfer_model.h"

#include "config/ids.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"

namespace zorv::gui {

void TransferModel::start() {
    connect(this, &FormatChoice::formatChanged, this, &TransferModel::changed);
    offer_formats(exporting_ ? &Format::exporting : &Format::importing);
}

void TransferModel::set_new_id(const QString& text) {
    new_id_ = to_qt(config::sanitize_id(text.toStdString()));
    Q_EMIT changed();
}

void TransferModel::submit() {
    // The tests stop at the first that fails, so the player sees one complaint at a time. Once
    // they pass, `chosen()` is not null below. Only an import needs a new id.
    if (!require_format() || !require(!file_.isEmpty(), "A file must be selected") ||
        !require(exporting_ || !new_id_.isEmpty(), "An instance ID must be provided"))
        return;
    if (exporting_)
        backend().run(app::ExportInstance{instance_id_.toStdString(), chosen()->id, file_.toStdString()});
    else
        backend().run(
            app::ImportInstance{chosen()->id, new_id_.toStdString(), file_.toStdString(), Side::Client});
    front().closeModal();
}

} // namespace zorv::gui

#include "moc_transfer_model.cpp"
