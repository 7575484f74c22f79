pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// The bell and the toasts that hang below it.
Item {
    implicitWidth: Theme.iconSize + 2 * Theme.gap
    implicitHeight: implicitWidth

    Icon { anchors.centerIn: parent; name: "notification"; color: toasts.count > 0 ? Theme.fg : Theme.fg3 }

    ScrollList {
        id: toasts
        objectName: "toasts"
        // Above the dialogs, since it is toasts that say why one cannot be saved.
        parent: Layers.popovers
        x: (parent?.width ?? 0) - width - Theme.gap2 - Theme.gap
        y: Theme.navbarHeight + Theme.gap
        width: 300
        height: count > 0 ? Math.max(1, Math.min(350, contentHeight)) : 0
        interactive: contentHeight > height
        spacing: Theme.gap
        model: Front.toasts

        delegate: ToastCard { width: toasts.rowWidth }
    }
}
