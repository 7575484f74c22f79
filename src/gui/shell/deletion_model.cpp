/*
 * Words the question of the open deletion dialog and carries out the answer. The front's modal
 * state tells whether an instance or a template is meant, and only an instance needs a query
 * first, to learn whether its folder would be kept.
 */
#include "gui/shell/deletion_model.h"

#include "app/ops/item_changes.h"
#include "gui/qt_text.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"

#include <fmt/core.h>

namespace zorv::gui {

void DeletionModel::start() {
    if (const auto* instance = std::get_if<modal::DeleteInstance>(&front().modal()))
        kept_.ask({instance->id});
}

QString DeletionModel::question() const {
    if (std::holds_alternative<modal::DeleteTemplate>(front().modal()))
        return "Are you sure you want to delete this template? This action cannot be undone. "
               "Make sure that no instances are using this template before deleting it.";
    const auto kept = kept_.value();
    // Neither an answer nor an error means that the query is still under way. An error ends the
    // wait and leads to the plain question below.
    if (!kept && !kept_.error())
        return {};
    if (!kept || !*kept)
        return "Are you sure you want to delete this instance and all its files? This action cannot be "
               "undone.";
    const auto* reason =
        (*kept)->shared ? "is shared with other instances" : "lies outside the launcher's instances folder";
    return to_qt(fmt::format("Are you sure you want to delete this instance? Its folder {} {}, so it will be "
                             "kept with all its files.",
                             (*kept)->path,
                             reason));
}

void DeletionModel::confirm() {
    // The footer must not go on offering what is being deleted.
    front().set_page_state({});
    // The modal is read before `viewHome` or `closeModal` runs, because `instance` and `item`
    // point into it.
    if (const auto* instance = std::get_if<modal::DeleteInstance>(&front().modal())) {
        backend().run(app::DeleteInstance{instance->id});
        front().viewHome();
    } else if (const auto* item = std::get_if<modal::DeleteTemplate>(&front().modal())) {
        backend().run(app::DeleteTemplate{item->id});
        front().closeModal();
    }
}

} // namespace zorv::gui

#include "moc_deletion_model.cpp"
