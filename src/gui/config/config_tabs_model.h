#pragma once

#include "app/ops/plugin_results.h"
#include "gui/config/editor_tab.h"
#include "gui/controls/controls_model.h"

namespace zorv::gui {

/// The editor's tabs: our own three, then one for each section of the plugins' controls.
class ConfigTabsModel : public zorv::gui::EditorTab {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    /// "general", "content", "launch", or a section's id after "plugin:".
    Q_PROPERTY(QString current READ current WRITE set_current NOTIFY changed)
    /// Those of the current section.
    Q_PROPERTY(zorv::gui::ControlsModel* controls READ controls CONSTANT)

public:
    struct Section {
        QString tab;
        std::string name;
        std::string icon;
        std::vector<plugin::Control> controls{};
    };

private:
    void start() override;
    void follow_draft() override;

    QVariantList options() const;
    QString current() const { return current_; }
    void set_current(const QString& tab);
    ControlsModel* controls() { return &controls_; }

    void gather_sections();
    void show_current_section();
    void store_settings();

    QString current_ = "general";
    std::optional<Side> side_;
    std::vector<Section> sections_;
    ControlsModel controls_{this};
    Query<app::FetchInstanceControls> declared_{*this, [this] { gather_sections(); }};
};

} // namespace zorv::gui
