#include "gui/shell/deletion_model.h"

#include "app/ops/item_changes.h"
#include "gui/state/backend.h"
#include "gui/state/front_state.h"

namespace zorv::gui {

void DeletionModel::confirm() {
    // The footer must not go on offering what is being deleted.
    front().set_page_state({});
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
