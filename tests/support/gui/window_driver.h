#pragma once

#include "support/gui/event_loop.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <vector>

namespace zorv::test {

/// Uses a window as a person would, through pointer and keyboard events.
///
/// Items are named by their `objectName` or accessible name, which for labels and buttons is their text;
/// "outer > inner" looks inside another item. Only visible items count, and of several the topmost layer's
/// first. Whatever needs an item waits for it, and fails the test with a list of what is shown if it never
/// comes.
class WindowDriver {
public:
    WindowDriver() = default;
    explicit WindowDriver(QObject& window) { attach(window); }

    /// Shows and activates `window`, a QQuickWindow that outlives its use here.
    void attach(QObject& window);
    QQuickWindow& window() const { return *window_; }

    QQuickItem& find(const QString& name) const;
    /// Does not wait.
    std::vector<QQuickItem*> find_all(const QString& name) const;
    bool shows(const QString& name) const { return !find_all(name).empty(); }
    void wait_for(const QString& name) const { find(name); }
    void wait_until_gone(const QString& name) const;
    QVariant property(const QString& name, const char* property) const {
        return find(name).property(property);
    }
    /// The accessible names of all that is visible.
    QStringList names() const;

    /// Clicks the item's centre, having scrolled it into view. Whatever covers it gets the click instead.
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) const;
    void click(QQuickItem& item, Qt::MouseButton button = Qt::LeftButton) const;
    void double_click(const QString& name) const;
    void hover(const QString& name) const;
    void hover(QPoint position) const;
    /// Turns the wheel over the item, downwards for a positive count.
    void scroll(const QString& name, int notches) const;

    /// Types into whatever has the focus.
    void type(const QString& text) const;
    /// Clicks a text field and replaces its text.
    void fill(const QString& name, const QString& text) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    /// The accessible name of what has the focus.
    QString focused() const;

    /// Handles pending events and lays the window out. Every action above ends with this.
    void settle() const;
    /// Saves <name>.png into the folder that ZORV_SCREENSHOTS names, if it is set.
    QImage screenshot(const QString& name = {}) const;

private:
    QPoint reach(QQuickItem& item) const;

    QQuickWindow* window_ = nullptr;
};

} // namespace zorv::test
