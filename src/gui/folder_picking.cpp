#include "gui/folder_picking.h"

#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace zorv::gui {
namespace {

bool within(const QQuickItem* item, const QQuickItem* outer) {
    for (; item != nullptr; item = item->parentItem())
        if (item == outer)
            return true;
    return false;
}

/// Qt's own dialog is no public class: it is reached by its properties.
QMetaMethod notifier(const QObject& object, const char* property) {
    const auto* meta = object.metaObject();
    return meta->property(meta->indexOfProperty(property)).notifySignal();
}

} // namespace

void FolderPicking::watch() {
    auto* window =
        dialog_ ? qobject_cast<QQuickWindow*>(dialog_->property("parentWindow").value<QWindow*>()) : nullptr;
    if (window != nullptr && !rows_) {
        for (auto* candidate : window->findChildren<QObject*>())
            if (candidate->inherits("QQuickFolderDialogImpl") && candidate->property("visible").toBool())
                own_dialog_ = candidate;
        rows_ = own_dialog_ ? own_dialog_->findChild<QQuickItem*>("folderDialogListView") : nullptr;
        if (!rows_)
            return;
        const auto* meta = metaObject();
        const auto slot = [meta](const char* name) { return meta->method(meta->indexOfSlot(name)); };
        connect(own_dialog_, notifier(*own_dialog_, "currentFolder"), this, slot("forget_pick()"));
        // Qt highlights a row once the folder's rows have come, and again when they change.
        for (const auto* property : {"count", "currentIndex"})
            connect(rows_, notifier(*rows_, property), this, slot("unhighlight()"), Qt::QueuedConnection);
        window->installEventFilter(this);
    }
    forget_pick();
}

QUrl FolderPicking::chosen() const {
    if (!dialog_)
        return {};
    // A press on the list's blank space counts as a pick but highlights no row: the folder shown then holds.
    const bool row_picked = picked_ && rows_ && rows_->property("currentIndex").toInt() >= 0;
    return dialog_->property(!rows_ || row_picked ? "selectedFolder" : "currentFolder").toUrl();
}

bool FolderPicking::eventFilter(QObject* watched, QEvent* event) {
    if (!rows_ || !rows_->isVisible())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        picked_ = picked_ || rows_->contains(rows_->mapFromScene(press->scenePosition()));
    } else if (event->type() == QEvent::KeyPress) {
        const auto* window = qobject_cast<QQuickWindow*>(watched);
        const auto key = static_cast<QKeyEvent*>(event)->key();
        const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                           key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        picked_ = picked_ || (moves && window != nullptr && within(window->activeFocusItem(), rows_));
    }
    return QObject::eventFilter(watched, event);
}

void FolderPicking::forget_pick() {
    picked_ = false;
    unhighlight();
}

void FolderPicking::unhighlight() {
    if (picked_ || !rows_ || !own_dialog_)
        return;
    if (rows_->property("currentIndex").toInt() != -1)
        rows_->setProperty("currentIndex", -1);
    // Qt greys Open while no row is selected, as in a folder that has none: the folder shown is the choice.
    own_dialog_->setProperty("selectedFolder", own_dialog_->property("currentFolder"));
}

} // namespace zorv::gui

#include "moc_folder_picking.cpp"
