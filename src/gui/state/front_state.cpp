/*
 * Keeps the page history, the open dialog, the toasts and the failed packages, and turns the page
 * and dialog into views for QML. The history is a list with an index: navigating cuts off what
 * lies after the index, while going back or forward only moves it. Each of these ends in
 * route_changed, which compares the old page with the new one and signals accordingly.
 */
#include "gui/state/front_state.h"

#include "common/runtime_config.h"
#include "gui/qt_text.h"
#include "gui/shell/shell.h"
#include "gui/state/lazy_view.h"

namespace zorv::gui {
namespace {

// Visitor for both Route and ModalKind. A new alternative in either needs an overload here, or
// std::visit does not compile. An empty map stands for no view.
struct ViewOf {
    QVariantMap operator()(const route::Home&) const { return view("HomePage"); }
    QVariantMap operator()(const route::Versions&) const { return view("VersionsPage"); }
    QVariantMap operator()(const route::PackageBrowse& to) const {
        const auto& preset = to.preset;
        return view("PackageBrowsePage",
                    {{"minecraftVersions", preset ? to_qt_list(preset->minecraft_versions) : QStringList{}},
                     {"loader", preset ? to_qt(preset->loader.id()) : QString{}}});
    }
    QVariantMap operator()(const route::PackageView& to) const {
        return view("PackageViewPage", {{"request", to_qt(to.request.text())}});
    }
    // A log to show also selects the console tab; without one, the page gets just the id.
    QVariantMap operator()(const route::Instance& to) const {
        if (!to.log)
            return view("InstancePage", {{"instanceId", to_qt(to.id)}});
        return view("InstancePage",
                    {{"instanceId", to_qt(to.id)}, {"tab", "InstanceConsole"}, {"log", to_qt(*to.log)}});
    }

    QVariantMap operator()(std::monostate) const { return {}; }
    // Has no dialog view, as is_onboarding() reports it instead.
    QVariantMap operator()(const modal::Onboarding&) const { return {}; }
    QVariantMap operator()(const modal::Migrate&) const { return view("MigrateModal"); }
    QVariantMap operator()(const modal::CustomPopup&) const { return view("CustomPopupModal"); }
    QVariantMap operator()(const modal::Config& open) const {
        return view("ConfigModal", {{"target", QVariant::fromValue(open.target)}});
    }
    QVariantMap operator()(const modal::Settings& open) const {
        return view("SettingsModal", {{"initialTab", to_qt(open.tab)}});
    }
    QVariantMap operator()(const modal::DeleteInstance&) const {
        return view("DeleteModal", {{"isTemplate", false}});
    }
    QVariantMap operator()(const modal::DeleteTemplate&) const {
        return view("DeleteModal", {{"isTemplate", true}});
    }
    QVariantMap operator()(const modal::Transfer& open) const {
        return view(
            "TransferModal",
            {{"exporting", open.export_id.has_value()}, {"instanceId", to_qt(open.export_id.value_or(""))}});
    }
    QVariantMap operator()(const modal::InstallPackage& open) const {
        return view("InstallPackageDialog", {{"request", to_qt(open.request.text())}});
    }
};

} // namespace

FrontState* FrontState::create(QQmlEngine* engine, QJSEngine*) {
    // This object is a member of the Shell, so the QML engine must not delete it.
    auto* front = &Shell::of(*engine).front();
    QJSEngine::setObjectOwnership(front, QJSEngine::CppOwnership);
    return front;
}

void FrontState::navigate(Route route) {
    // A copy, since the next lines change the list that route() refers to. With three routes and
    // the index at 0, the list is cut to one, the new route becomes the second, and the index is
    // 1.
    const auto previous = this->route();
    routes_.resize(++current_);
    routes_.push_back(std::move(route));
    closeModal();
    route_changed(previous);
}

std::optional<std::string> FrontState::package_target() const {
    // Walks back from the current page to index 0; the test comes before the decrement, so the
    // unsigned position does not wrap inside the loop. For an instance page, a browse page with a
    // preset and a package page, it passes the last and answers from the preset. A page of another
    // type ends the search.
    for (auto position = current_ + 1; position-- > 0;) {
        const auto& shown = routes_[position];
        if (const auto* browse = std::get_if<route::PackageBrowse>(&shown); browse && browse->preset)
            return browse->preset->instance_id;
        if (!std::holds_alternative<route::PackageBrowse>(shown) &&
            !std::holds_alternative<route::PackageView>(shown))
            return std::nullopt;
    }
    return std::nullopt;
}

void FrontState::goBack() {
    // The index moves before the call, so route() is already the new page, while the argument
    // still refers to the one being left. The entry stays in the list for goForward().
    if (can_go_back())
        route_changed(routes_[current_--]);
}

void FrontState::goForward() {
    if (can_go_forward())
        route_changed(routes_[current_++]);
}

void FrontState::route_changed(const Route& previous) {
    // The old selection is cleared before the new page is announced. If the routes are equal, the
    // page and its selection stay, but the history may still have changed.
    if (route() != previous) {
        set_page_state({});
        Q_EMIT routeChanged();
    }
    Q_EMIT historyChanged();
}

void FrontState::viewPackage(const QString& request) {
    navigate(route::PackageView{PkgRequest::parse(request.toStdString())});
}

void FrontState::set_page_state(PageState state) {
    page_state_ = std::move(state);
    Q_EMIT pageStateChanged();
}

void FrontState::set_modal(ModalKind modal) {
    modal_ = std::move(modal);
    Q_EMIT modalChanged();
    // is_onboarding() also depends on the dialog, so its readers are told too.
    Q_EMIT onboardingChanged();
}

const FrontState::PackageFailures& FrontState::package_failures(const std::string& instance) const {
    // Static, so that the reference returned for an unknown instance stays valid.
    static const PackageFailures none;
    const auto found = package_failures_.find(instance);
    return found == package_failures_.end() ? none : found->second;
}

void FrontState::set_package_failures(const std::string& instance, PackageFailures failures) {
    // An unknown instance compares as empty, so clearing what was never set signals nothing.
    if (package_failures(instance) == failures)
        return;
    if (failures.empty())
        package_failures_.erase(instance);
    else
        package_failures_[instance] = std::move(failures);
    Q_EMIT packageFailuresChanged();
}

bool FrontState::is_onboarding() const {
    return first_start_ || std::holds_alternative<modal::Onboarding>(modal_);
}

void FrontState::dismissToast(uint id) {
    toasts_.remove(id);
    kept_toasts_.remove(id);
}

// Takes the first row until none is left, since the rows move up. Dismissing by id clears both
// lists, so the second loop only meets toasts that are on show but not kept.
void FrontState::dismissAllToasts() {
    while (kept_toasts_.rowCount() > 0)
        dismissToast(kept_toasts_.index(0).data(ToastList::Id).toUInt());
    while (toasts_.rowCount() > 0)
        dismissToast(toasts_.index(0).data(ToastList::Id).toUInt());
}

void FrontState::actOnToast(uint id) {
    // Fetched before the toast is removed, and run last because it may change the page or dialog.
    // A toast without an action is just dismissed.
    const auto action = kept_toasts_.action_of(id);
    dismissToast(id);
    if (action)
        action();
}

void FrontState::finishLoading() {
    loading_ = false;
    Q_EMIT loadingChanged();
}

void FrontState::finish_onboarding() {
    // Must come before closeModal(), whose signal makes QML read is_onboarding() again.
    first_start_ = false;
    closeModal();
}

QVariantMap FrontState::page_view() const {
    return std::visit(ViewOf{}, route());
}

QVariantMap FrontState::modal_view() const {
    return std::visit(ViewOf{}, modal_);
}

QString FrontState::launcher_version() const {
    return to_qt(runtime_config().launcher.version);
}

} // namespace zorv::gui

#include "moc_front_state.cpp"
