#include "gui/config/config_editor.h"

#include "app/ops/item_changes.h"
#include "gui/failure_text.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {

void ConfigEditor::start() {
    draft_.id = draft_.target.id.value_or("");
    if (is_creating()) {
        if (is_instance())
            draft_.config.instance.type = Side::Client;
        return follow_parents();
    }

    // Another editor may have read the file long ago, and the player may have changed it by hand since.
    configuration_.ask({draft_.target});
    if (!configuration_.loading())
        configuration_.refresh();
    asked_ = true;
}

void ConfigEditor::edit(const std::function<void(ConfigDraft&)>& change) {
    change(draft_);
    follow_parents();
}

bool ConfigEditor::save() {
    if (!loaded_) {
        front().push_toast(Toast::error(translated(window_msg::ConfigurationNotLoaded), failure_));
        return false;
    }

    app::SaveConfig operation{.target = draft_.target};
    if (is_creating())
        operation.target.id = draft_.id;
    if (const auto error = attempt([&] { operation.config = draft_.build(); })) {
        front().push_toast(Toast::error(shown_failure(*error), failure_details(*error)));
        return false;
    }

    // Meanwhile the file is taken to hold the edits, so that loading it again does not replace them; a
    // failure leaves the edits in the form, and unsaved, for the player to try again.
    auto before = std::exchange(stored_, draft_.config);
    ++saves_under_way_;
    backend().run(std::move(operation), this, [this, before = std::move(before)](const auto& outcome) {
        --saves_under_way_;
        if (outcome.error)
            stored_ = before;
        take_configuration();
        if (!outcome.error)
            Q_EMIT saved();
    });
    Q_EMIT changed();
    return true;
}

QString ConfigEditor::instance_id() const {
    return to_qt(draft_.target.id.value_or(""));
}

QString ConfigEditor::title() const {
    if (is_base_template())
        return "Configuring base template";
    const std::string noun = is_instance() ? "instance" : "template";
    const auto& id = draft_.target.id;
    return to_qt(id ? "Configuring " + noun + " " + *id : "Creating new " + noun);
}

void ConfigEditor::take_configuration() {
    // Whatever is there meanwhile may be older than the file, and saving it would undo the newer changes.
    if (!asked_ || configuration_.loading() || saves_under_way_ > 0)
        return;

    const auto result = configuration_.value();
    if (!result || !*result) {
        const auto* error = configuration_.error();
        const auto id = draft_.target.id.value_or("");
        failure_ = error           ? to_qt(error->one_line())
                   : is_instance() ? translated(window_msg::InstanceNotFound, ph::instance = id)
                                   : translated(window_msg::TemplateNotFound, ph::template_ = id);
        Q_EMIT changed();
        return;
    }

    failure_.clear();
    resolved_ = (*result)->resolved;
    // A change to some other item must not cost the player their edits.
    if (stored_ != (*result)->stored)
        draft_.config = stored_ = (*result)->stored;
    follow_parents();
}

void ConfigEditor::follow_parents() {
    if (const auto& ids = draft_.config.instance.from; ids.empty())
        parents_.withdraw();
    else
        parents_.ask({ids});
    take_parents();
}

void ConfigEditor::take_parents() {
    const auto parents = parents_.value();
    draft_.parents = parents ? *parents : std::vector<config::TemplateConfig>{};
    loaded_ = loaded_ || !parents_.input() || !parents_.loading();
    Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_config_editor.cpp"
