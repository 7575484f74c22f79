#pragma once

#include "gui/state/view_model.h"

namespace zorv::gui {

class DeletionModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    /// Starts the deletion that the open dialog asks about, and closes the dialog.
    Q_INVOKABLE void confirm();
};

} // namespace zorv::gui
