/*
 * Derives the footer's one main action from the page's selection, which the front holds. Each
 * change of the page state restarts or withdraws the run state query, and `action` combines both;
 * `act` then carries out what `action` returns.
 */
#include "gui/shell/footer_model.h"

#include "gui/qt_text.h"
#include "gui/state/front_state.h"

namespace zorv::gui {

void FooterModel::start() {
    connect(&front(), &FrontState::pageStateChanged, this, &FooterModel::follow_selection);
    // The signal reports later changes only, so a selection that already exists is taken up here.
    follow_selection();
}

void FooterModel::follow_selection() {
    if (item() && item()->kind == app::ConfigKind::Instance)
        running_.ask({item()->id});
    else
        running_.withdraw();
    Q_EMIT changed();
}

const app::ItemInfo* FooterModel::item() const {
    return std::get_if<app::ItemInfo>(&front().page_state());
}

FooterModel::Action FooterModel::action() const {
    if (!item())
        return std::holds_alternative<PkgRequest>(front().page_state()) ? Install : Nothing;
    if (item()->kind != app::ConfigKind::Instance)
        return Edit;
    // An unanswered query counts as not running, so an instance offers Launch until it is known to
    // run.
    const auto running = running_.value();
    return running && *running ? Kill : Launch;
}

QString FooterModel::item_id() const {
    return item() ? to_qt(item()->id) : QString{};
}

void FooterModel::act() {
    switch (action()) {
    case Nothing: break;
    case Launch: backend().run(app::LaunchInstance{item()->id}); break;
    case Kill: break;
    case Edit: edit(*item()); break;
    case Install: front().set_modal(modal::InstallPackage{std::get<PkgRequest>(front().page_state())}); break;
    }
}

void FooterModel::kill() {
    // The selection may have changed or gone since the kill was asked about, so it is checked
    // again here.
    if (const auto* shown = item())
        backend().run(app::KillInstance{shown->id});
}

void FooterModel::edit(const app::ItemInfo& item) {
    // The base template is opened by its kind alone, without an id.
    const auto id = item.kind == app::ConfigKind::BaseTemplate ? std::nullopt : std::optional{item.id};
    if (item.editable)
        front().set_modal(modal::Config{{.id = id, .kind = item.kind}});
}

void FooterModel::deleteTemplate() {
    if (item())
        front().set_modal(modal::DeleteTemplate{item()->id});
}

} // namespace zorv::gui

#include "moc_footer_model.cpp"
