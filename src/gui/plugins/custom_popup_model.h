/*
 * Gives QML the title, icon, buttons and controls of one plugin popup, and takes presses by the
 * button's position in that list. The popup is shared and read-only here; what the player changes
 * lives in the controls model.
 */
#pragma once

#include "gui/controls/controls_model.h"
#include "gui/state/view_model.h"
#include "plugin/documents/window.h"

namespace zorv::gui {

/// The plugin's popup that is the open dialog.
class CustomPopupModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString iconName READ icon_name NOTIFY changed)
    /// One { title, icon, active } for each.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(zorv::gui::ControlsModel* controls READ controls CONSTANT)

public:
    QString title() const;
    QString icon_name() const;
    QVariantList buttons() const;
    ControlsModel* controls() { return &controls_; }

    Q_INVOKABLE void press(int index);

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void run_action(const std::string& id);
    void close();

    // Starts as an empty popup, not null, because the getters dereference it without a check and
    // may be read before start().
    std::shared_ptr<const plugin::Popup> popup_ = std::make_shared<plugin::Popup>();
    ControlsModel controls_;
};

} // namespace zorv::gui
