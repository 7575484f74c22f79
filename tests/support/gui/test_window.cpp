/*
 * Shows a piece of QML, or a named component, in an engine without the launcher behind it. `show`
 * and `load` replace the window in `root_` and attach the driver to it, and `evaluate` runs script
 * against that window, so one of them must come first.
 */
#include "support/gui/test_window.h"

#include "base/error.h"
#include "gui/theme/ui_language.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>

namespace zorv::test {
namespace {

std::string no_web(const std::string& address, const std::stop_token&) {
    fail("No picture at {}", address);
}

} // namespace

TestWindow::TestWindow(gui::FetchPicture fetch)
    : engine_{{.fetch_picture = fetch ? std::move(fetch) : no_web,
               .open_link = [this](std::string_view address) { opened_links_.emplace_back(address); }}} {
    gui::UiLanguage::instance().set_persian(false);
}

TestWindow::~TestWindow() {
    root_.reset();
    // Carries out postponed deletions while `engine_` still lives; members are destroyed after
    // this body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWindow::expose(const QString& name, QObject* object) {
    engine_.rootContext()->setContextProperty(name, object);
}

void TestWindow::show(const QString& body) {
    QQmlComponent component{&engine_};
    // The line break keeps a `//` comment at the end of `body` from swallowing the closing brace.
    const QString source = "import QtQuick; import QtQuick.Layouts; import Zorv; AppWindow { " + body + "\n}";
    component.setData(source.toUtf8(), QUrl{"qrc:/test.qml"});
    // Without this, the new window would be created while the old one still existed.
    root_.reset();
    root_.reset(component.isReady() ? component.create() : nullptr);
    if (!root_)
        throw Error{component.errorString().toStdString()};
    attach(*root_);
}

void TestWindow::load(const QString& component, const QVariantMap& properties) {
    root_.reset();
    root_ = engine_.create(component, properties);
    attach(*root_);
}

QVariant TestWindow::evaluate(const QString& expression) {
    QQmlExpression script{qmlContext(root_.get()), root_.get(), expression};
    auto value = script.evaluate();
    if (script.hasError())
        throw Error{script.error().toString().toStdString()};
    // The value was taken before this, so it does not reflect what settling changes.
    settle();
    return value;
}

std::string TestWindow::json(const QString& expression) {
    return evaluate("JSON.stringify(" + expression + ")").toString().toStdString();
}

} // namespace zorv::test
