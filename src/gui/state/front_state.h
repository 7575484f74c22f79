#pragma once

#include "gui/state/modal_kind.h"
#include "gui/state/route.h"
#include "gui/state/toast_list.h"

#include <QVariantMap>

#include <map>

class QJSEngine;
class QQmlEngine;

namespace zorv::gui {

/// What the page has selected, for the footer to act on.
using PageState = std::variant<std::monostate, app::ItemInfo, PkgRequest>;

/// Where the player is: the page and the way there, the open dialog and the toasts. QML knows it as `Front`.
///
/// Leaving a page or closing a dialog takes its QML away at once, so in a QML handler do that last.
class FrontState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Front)
    QML_SINGLETON
    Q_PROPERTY(bool loading READ is_loading NOTIFY loadingChanged)
    Q_PROPERTY(bool onboarding READ is_onboarding NOTIFY onboardingChanged)
    Q_PROPERTY(bool canGoBack READ can_go_back NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ can_go_forward NOTIFY historyChanged)
    Q_PROPERTY(QVariantMap page READ page_view NOTIFY routeChanged)
    Q_PROPERTY(QVariantMap modal READ modal_view NOTIFY modalChanged)
    /// The QML file of the page and of the modal, or empty for none, for what marks where the player is.
    Q_PROPERTY(QString pageComponent READ page_component NOTIFY routeChanged)
    Q_PROPERTY(QString modalComponent READ modal_component NOTIFY modalChanged)
    Q_PROPERTY(zorv::gui::ToastList* toasts READ toasts CONSTANT)
    /// The session's toasts, until the player dismisses them.
    Q_PROPERTY(zorv::gui::ToastList* keptToasts READ kept_toasts CONSTANT)
    Q_PROPERTY(QString launcherVersion READ launcher_version CONSTANT)

public:
    /// On a `first_start` the onboarding is shown until it is finished.
    explicit FrontState(bool first_start) : first_start_{first_start} {}
    static FrontState* create(QQmlEngine* engine, QJSEngine*);

    const Route& route() const { return routes_[current_]; }
    /// Ends the forward history and closes the open dialog. A page that is shown already stays as it is.
    void navigate(Route route);
    bool can_go_back() const { return current_ > 0; }
    bool can_go_forward() const { return current_ + 1 < routes_.size(); }
    /// The instance that the package pages on show were opened for, if they were.
    std::optional<std::string> package_target() const;

    const PageState& page_state() const { return page_state_; }
    /// It lasts until the page changes.
    void set_page_state(PageState state);

    const ModalKind& modal() const { return modal_; }
    /// Replaces the open dialog.
    void set_modal(ModalKind modal);

    void push_toast(Toast toast) {
        const auto id = toasts_.push(toast);
        kept_toasts_.keep(id, std::move(toast));
    }
    /// Those on show, which go when their time is up.
    ToastList* toasts() { return &toasts_; }
    ToastList* kept_toasts() { return &kept_toasts_; }
    /// Takes the toast from the screen and from the bell.
    Q_INVOKABLE void dismissToast(uint id);
    Q_INVOKABLE void dismissAllToasts();
    /// Presses the toast's button, which dismisses it.
    Q_INVOKABLE void actOnToast(uint id);

    /// The packages that the last update of each instance failed with, by request text, and why; until the
    /// next update of that instance.
    using PackageFailures = std::map<std::string, std::string>;
    const PackageFailures& package_failures(const std::string& instance) const;
    void set_package_failures(const std::string& instance, PackageFailures failures);

    bool is_loading() const { return loading_; }
    bool is_onboarding() const;

    Q_INVOKABLE void finishLoading();
    /// Closes the onboarding for this run. Storing that is up to the caller.
    void finish_onboarding();

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void viewHome() { navigate(route::Home{}); }
    Q_INVOKABLE void viewVersions() { navigate(route::Versions{}); }
    Q_INVOKABLE void browsePackages() { navigate(route::PackageBrowse{}); }
    Q_INVOKABLE void viewPackage(const QString& request);
    Q_INVOKABLE void viewInstance(const QString& id) { navigate(route::Instance{id.toStdString()}); }

    Q_INVOKABLE void openSettings(const QString& tab) { set_modal(modal::Settings{tab.toStdString()}); }
    Q_INVOKABLE void closeModal() { set_modal({}); }

Q_SIGNALS:
    void loadingChanged();
    void onboardingChanged();
    void historyChanged();
    void routeChanged();
    void pageStateChanged();
    void modalChanged();
    void packageFailuresChanged();

private:
    void route_changed(const Route& previous);
    QVariantMap page_view() const;
    QVariantMap modal_view() const;
    QString page_component() const { return page_view().value("component").toString(); }
    QString modal_component() const { return modal_view().value("component").toString(); }
    QString launcher_version() const;

    std::vector<Route> routes_{route::Home{}};
    std::size_t current_ = 0;
    PageState page_state_;
    ModalKind modal_;
    ToastList toasts_{true};
    ToastList kept_toasts_;
    std::map<std::string, PackageFailures, std::less<>> package_failures_;
    bool loading_ = true;
    bool first_start_;
};

} // namespace zorv::gui
