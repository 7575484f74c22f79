/*
 * Gathers what the page's head shows from three queries, for the configuration, the run state and
 * the supported loaders, and passes its buttons on. Actions on the instance run in the back end,
 * while those that need a dialog set a modal on the front state. The texts are worked out from
 * settings_ and the queries whenever they are read, so one changed signal serves them all.
 */
#include "gui/instance/instance_page_model.h"

#include "app/ops/item_changes.h"
#include "app/ops/settings.h"
#include "gui/failure_text.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"
#include "gui/theme/ui_language.h"

#include <algorithm>

namespace zorv::gui {

void InstancePageModel::start() {
    config_.ask({id()});
    running_.ask({id()});
    loaders_.ask({});
}

void InstancePageModel::take_settings() {
    const auto forms = config_.value();
    // A missing answer or instance resets the settings to their defaults, so that nothing of an
    // earlier answer stays on the page.
    settings_ = forms && *forms ? (*forms)->resolved : config::InstanceConfig{};
    Q_EMIT changed();
}

QString InstancePageModel::name() const {
    return settings_.name ? to_qt(*settings_.name) : id_;
}

QString InstancePageModel::icon() const {
    return to_qt(settings_.icon.value_or(""));
}

QString InstancePageModel::error() const {
    if (const auto* failure = config_.error())
        return shown_failure(*failure);
    // Two levels: no value means no answer yet, which is no error, and an empty value inside it
    // means that the instance does not exist.
    const auto forms = config_.value();
    return forms && !*forms ? translated(window_msg::InstanceNotFound, ph::instance = id()) : "";
}

QString InstancePageModel::missing_loader() const {
    const auto provided = loaders_.value();
    // Until the list of loaders is known, none is reported as missing.
    if (!provided || !settings_.loader)
        return {};
    const auto loader = config::parse_loader_requirement(*settings_.loader).loader;
    return loader == Loader::Vanilla || std::ranges::find(*provided, loader) != provided->end()
               ? QString{}
               : to_qt(loader.display_name());
}

void InstancePageModel::launch() {
    backend().run(app::LaunchInstance{id()});
}

void InstancePageModel::kill() {
    backend().run(app::KillInstance{id()});
}

void InstancePageModel::update() {
    backend().run(app::UpdateInstance{id()});
}

void InstancePageModel::configure() {
    front().set_modal(modal::Config{{.id = id()}});
}

// An action with another name does nothing.
void InstancePageModel::act(const QString& action) {
    if (action == "export")
        front().set_modal(modal::Transfer{id()});
    else if (action == "folder")
        backend().run(app::ShowDirectory{app::DirectoryTarget::Instance, id()});
    else if (action == "delete")
        front().set_modal(modal::DeleteInstance{id()});
}

} // namespace zorv::gui

#include "moc_instance_page_model.cpp"
