import QtQuick
import Zorv

// A floating panel beside the item that it is declared in. `content` is built only while it is open.
// It closes when the pointer leaves it, on Escape, and when the focus moves elsewhere, unless told otherwise.
Item {
    id: root

    default property Component content
    property bool open
    property real panelWidth: parent.width
    property real panelHeight // By default, that of the content.
    property real padding: Theme.gap
    property real radius: Theme.round
    property int side: Qt.BottomEdge // Or Qt.TopEdge, Qt.RightEdge, Qt.LeftEdge.
    property bool alignRight
    property bool closesOnLeave: true
    property bool closesOnEscape: true
    property bool closesOnFocusLoss: true

    readonly property int distance: 8
    readonly property Item focused: open ? Window.activeFocusItem : null

    // The owner gets the focus back, with its ring when the keyboard closed the panel.
    function close(reason = Qt.PopupFocusReason) {
        if (panel.item?.activeFocus)
            parent.forceActiveFocus(reason)
        open = false
    }

    // Where a panel of this size goes: at the chosen side if it fits, and always inside the window.
    function place(width: real, height: real): point {
        const area = Layers.popovers
        const owner = mapToItem(area, 0, 0, root.width, root.height)
        let x = alignRight ? owner.right - width : owner.left
        let y = owner.top
        if (side === Qt.RightEdge || side === Qt.LeftEdge) {
            x = side === Qt.RightEdge ? owner.right + distance : owner.left - distance - width
        } else {
            const above = owner.top - distance - height
            const below = owner.bottom + distance
            const upward = above >= 0 && (side === Qt.TopEdge || below + height > area.height)
            y = upward ? above : below
        }
        return Qt.point(Math.round(Math.max(0, Math.min(x, area.width - width))),
                        Math.round(Math.max(0, Math.min(y, area.height - height))))
    }

    function closeUnlessFocused() {
        if (focused && focused !== parent && !panel.item?.activeFocus && (closesOnFocusLoss || inOtherDialog(focused)))
            open = false
    }

    // A dialog that a choice opened takes the focus, and even a panel that stays open gives way to it.
    function inOtherDialog(item: Item): bool {
        let dialog = item
        while (dialog && dialog.parent !== Layers.modals)
            dialog = dialog.parent
        let owner = root
        while (owner && owner !== dialog)
            owner = owner.parent
        return dialog !== null && owner !== dialog
    }

    width: parent.width
    height: parent.height
    onVisibleChanged: open = false
    onFocusedChanged: if (open) Qt.callLater(closeUnlessFocused) // qmllint disable type

    data: Loader {
        id: panel
        active: root.open
        onLoaded: {
            item.parent = Layers.popovers
            item.forceActiveFocus(Qt.PopupFocusReason)
        }

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        sourceComponent: FocusTrap {
            readonly property point position: root.place(width, height)

            readonly property Item owner: root.parent

            objectName: "popover"
            x: position.x
            y: position.y
            width: root.panelWidth
            height: root.panelHeight || inside.implicitHeight + 2 * root.padding
            Component.onCompleted: Layers.openPopovers++
            // Closed by `open` alone, as after a choice, it gives the focus back as `close` does.
            Component.onDestruction: {
                Layers.openPopovers--
                if (activeFocus)
                    owner.forceActiveFocus(Forms.carriedReason(Window.activeFocusItem?.focusReason ?? Qt.OtherFocusReason))
            }

            Keys.onEscapePressed: event => {
                event.accepted = root.closesOnEscape
                if (root.closesOnEscape)
                    root.close(Qt.ShortcutFocusReason)
            }

            Surface {
                anchors.fill: parent
                radius: root.radius

                Shadow { radius: root.radius }
                HoverHandler { blocking: true; cursorShape: Qt.ArrowCursor }
                MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel => wheel.accepted = true }
            }
            Loader {
                id: inside
                anchors { fill: parent; margins: root.padding }
                focus: true
                sourceComponent: root.content
            }
            HoverHandler { onHoveredChanged: if (!hovered && root.closesOnLeave) Qt.callLater(root.close) } // qmllint disable type
        }
        // qmllint enable unqualified
    }
}
