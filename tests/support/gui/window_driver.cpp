/*
 * Finds Qt Quick items by name and sends the window synthetic pointer, wheel and key events. Each
 * lookup walks the visible items below the content item afresh, so no item is remembered between
 * calls. Actions that take a name look the item up, scroll it into view, send the event at its
 * centre and then settle, so that the next lookup sees the outcome. A window must be attached
 * first, since all else works on the stored pointer.
 */
#include "support/gui/window_driver.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>

namespace zorv::test {
namespace {

// The attached accessibility object is a QObject child of its item, recognised by class name. An
// ignored one counts as none, which leaves the item without an accessible name.
QObject* accessibility_of(const QQuickItem& item) {
    for (auto* child : item.children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("ignored").toBool() ? nullptr : child;
    return nullptr;
}

QString accessible_name(const QQuickItem& item) {
    const auto* accessibility = accessibility_of(item);
    return accessibility ? accessibility->property("name").toString() : QString{};
}

// Goes depth first and parents first. An invisible child is skipped with all that is below it, and
// `parent` itself is not listed.
void collect_visible(const QQuickItem& parent, std::vector<QQuickItem*>& items) {
    for (auto* child : parent.childItems()) {
        if (!child->isVisible())
            continue;
        items.push_back(child);
        collect_visible(*child, items);
    }
}

std::vector<QQuickItem*> visible_below(const QQuickItem& parent) {
    std::vector<QQuickItem*> items;
    collect_visible(parent, items);
    return items;
}

/// Orders a popover's items before a dialog's, those before the page's, and controls before plain texts.
double prominence(const QQuickItem* item) {
    // Ranks add up along the ancestors: in a dialog whose parent has z 2, a control that takes tab
    // focus gets 0.5 + 1 + 2 = 3.5 and a label 3, while such a control on the page gets 0.5. An
    // item named "dialog" must have a parent item, whose z is read.
    double rank = item->activeFocusOnTab() ? 0.5 : 0;
    for (; item; item = item->parentItem()) {
        if (item->objectName() == "popover")
            rank += 1e6;
        else if (item->objectName() == "dialog")
            rank += 1 + item->parentItem()->z();
    }
    return rank;
}

// Every flickable ancestor is adjusted, innermost first, and the position is mapped anew for each
// because the inner one may have moved the item.
void scroll_into_view(QQuickItem& item) {
    for (auto* view = item.parentItem(); view; view = view->parentItem()) {
        const double y = item.mapToItem(view, item.boundingRect().center()).y();
        if (!view->inherits("QQuickFlickable") || (y > 0 && y < view->height()))
            continue;
        // Moves just far enough to align the nearer edge: in a view 200 high, an item 40 high
        // centred at 260 gives 260 + 20 - 200 = 80, and one centred at -30 gives -30 - 20 = -50.
        const double distance = y <= 0 ? y - item.height() / 2 : y + item.height() / 2 - view->height();
        view->setProperty("contentY", view->property("contentY").toDouble() + distance);
    }
}

} // namespace

void WindowDriver::attach(QObject& window) {
    // Throws std::bad_cast if the object is no QQuickWindow.
    window_ = &dynamic_cast<QQuickWindow&>(window);
    window_->show();
    window_->requestActivate();
    wait_until([&] { return window_->isActive() && window_->isExposed(); });
    settle();
}

std::vector<QQuickItem*> WindowDriver::find_all(const QString& name) const {
    // Each step searches below the matches of the step before, starting with the content item.
    // Nested outer matches can reach the same inner item twice, hence the check for duplicates.
    std::vector<QQuickItem*> found{window_->contentItem()};
    for (const auto& step : name.split(" > "))
        for (const auto* parent : std::exchange(found, {}))
            for (auto* item : visible_below(*parent))
                if ((item->objectName() == step || accessible_name(*item) == step) &&
                    !std::ranges::count(found, item))
                    found.push_back(item);
    // Stable, so items of equal rank stay in tree order.
    std::ranges::stable_sort(found, std::greater{}, prominence);
    return found;
}

QQuickItem& WindowDriver::find(const QString& name) const {
    wait_until([&] { return shows(name); }, [&] { return '"' + name + "\" among: " + names().join(" | "); });
    return *find_all(name).front();
}

void WindowDriver::wait_until_gone(const QString& name) const {
    wait_until([&] { return !shows(name); }, [&] { return '"' + name + "\" to go"; });
}

QStringList WindowDriver::names() const {
    QStringList names;
    for (const auto* item : visible_below(*window_->contentItem()))
        names.append(accessible_name(*item));
    names.removeAll(QString{});
    return names;
}

QPoint WindowDriver::reach(QQuickItem& item) const {
    // Scrolling comes first, because it changes the scene position computed next.
    scroll_into_view(item);
    return item.mapToScene(item.boundingRect().center()).toPoint();
}

void WindowDriver::click(const QString& name, Qt::MouseButton button) const {
    // A player waits for a button to be offered: a click on a disabled one is lost.
    wait_until([&] { return shows(name) && find_all(name).front()->isEnabled(); },
               [&] { return '"' + name + "\" enabled among: " + names().join(" | "); });
    // Settling may move or replace the item, so it is looked up again afterwards.
    settle();
    click(find(name), button);
}

void WindowDriver::click(QQuickItem& item, Qt::MouseButton button) const {
    const auto position = reach(item);
    QTest::mouseMove(window_, position);
    QTest::mouseClick(window_, button, {}, position);
    settle();
}

void WindowDriver::double_click(const QString& name) const {
    hover(name);
    QTest::mouseDClick(window_, Qt::LeftButton, {}, reach(find(name)));
    settle();
}

void WindowDriver::hover(const QString& name) const {
    wait_for(name);
    settle();
    hover(reach(find(name)));
}

void WindowDriver::hover(QPoint position) const {
    QTest::mouseMove(window_, position);
    settle();
}

void WindowDriver::scroll(const QString& name, int notches) const {
    const QPointF position = reach(find(name));
    // One notch is 120 units of angle delta, negative for downwards: two notches send -240.
    QWheelEvent event{
        position, window_->mapToGlobal(position), {}, {0, -120 * notches}, {}, {}, Qt::NoScrollPhase, false};
    QGuiApplication::sendEvent(window_, &event);
    settle();
}

void WindowDriver::type(const QString& text) const {
    // Going by code points keeps a character outside the basic plane in one key event instead of
    // two surrogate halves.
    for (const char32_t character : text.toUcs4()) {
        const auto key = character < 128 ? QTest::asciiToKey(static_cast<char>(character)) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window_, key, QString::fromUcs4(&character, 1), {});
    }
    settle();
}

void WindowDriver::fill(const QString& name, const QString& text) const {
    click(name);
    press(Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selection, but an empty text types nothing, so the selected text has to
    // be deleted explicitly.
    if (text.isEmpty())
        press(Qt::Key_Delete);
    type(text);
}

void WindowDriver::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    QTest::keyClick(window_, key, modifiers);
    settle();
}

QString WindowDriver::focused() const {
    const auto* item = window_->activeFocusItem();
    return item ? accessible_name(*item) : QString{};
}

void WindowDriver::settle() const {
    process_events();
    // Layouts, lists and pictures place their content only when a frame is due.
    QEvent frame{QEvent::UpdateRequest};
    // Sent directly instead of waiting for the platform to ask for a frame. The second round of
    // events handles what that frame has posted.
    QGuiApplication::sendEvent(window_, &frame);
    process_events();
}

QImage WindowDriver::screenshot(const QString& name) const {
    settle();
    auto image = window_->grabWindow();
    if (const auto folder = qEnvironmentVariable("ZORV_SCREENSHOTS"); !folder.isEmpty() && !name.isEmpty()) {
        QDir{}.mkpath(folder);
        image.save(folder + '/' + name + ".png");
    }
    return image;
}

} // namespace zorv::test
