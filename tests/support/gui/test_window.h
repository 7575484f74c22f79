#pragma once

#include "gui/ui_engine.h"
#include "support/gui/window_driver.h"

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

/// A window of its own for a piece of QML, in English and the dark theme. Declare what it is given before it.
class TestWindow : public WindowDriver {
public:
    /// Without `fetch`, every remote picture fails to load.
    explicit TestWindow(gui::FetchPicture fetch = {});
    ~TestWindow();

    /// Makes `object` known to the QML shown afterwards.
    void expose(const QString& name, QObject* object);
    /// Shows an `AppWindow` with this body. QtQuick, QtQuick.Layouts and Zorv are imported.
    void show(const QString& body);
    /// Shows a component of the module that is a window itself.
    void load(const QString& component, const QVariantMap& properties = {});

    /// Evaluates JavaScript in the window's scope, where its properties and ids are known.
    QVariant evaluate(const QString& expression);
    /// The expression's value as compact JSON.
    std::string json(const QString& expression);

    gui::UiEngine& engine() { return engine_; }
    /// What would have gone to the browser.
    const std::vector<std::string>& opened_links() const { return opened_links_; }

private:
    std::vector<std::string> opened_links_;
    gui::UiEngine engine_;
    std::unique_ptr<QObject> root_;
};

} // namespace zorv::test
