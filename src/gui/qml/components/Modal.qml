import QtQuick
import QtQuick.Layouts
import Zorv

// A dialog over the whole window, wherever it is declared. It is open while it exists and is visible.
// Its children fill the body. The close button and Escape emit `closeRequested`; a press outside does nothing,
// so that what the player typed is lost only by a choice of theirs.
Item {
    id: root

    default property alias content: body.data
    property alias buttons: buttons.data
    property string title
    property string iconName
    property real dialogWidth: 600
    property real dialogHeight: 400
    property bool hideHeader
    // Takes the keyboard when the dialog opens; without it, the body's first control does, or the first button.
    property Item initialFocus

    readonly property bool shown: visible && parent !== null && parent === Layers.modals
    property Item focusBefore
    // A button that held the keyboard while the body had nothing to take it; a body that loads hands it on.
    property Item stand
    property int focusBeforeReason: Qt.OtherFocusReason

    signal closeRequested()

    // A row of a menu goes when the dialog closes the menu, so the menu's box takes the focus back. Who came by
    // keyboard goes back with the ring.
    function rememberFocus(item: Item) {
        focusBefore = Layers.popoverAround(item)?.owner ?? item
        focusBeforeReason = Forms.carriedReason(item?.focusReason ?? Qt.OtherFocusReason)
    }

    function restoreFocus() {
        focusBefore?.forceActiveFocus(focusBeforeReason)
    }

    parent: Layers.modals
    anchors.fill: parent

    function handOver() {
        const target = initialFocus ?? Forms.firstControl(body)
        if (shown && target && stand && target !== stand && Window.activeFocusItem === stand) {
            target.forceActiveFocus(focusBeforeReason)
            stand = null
        }
    }

    // Once the change that brought the control has shown it whole.
    onInitialFocusChanged: Qt.callLater(handOver) // qmllint disable type
    onShownChanged: {
        if (shown) {
            z = Math.max(...Array.from(parent.children, modal => modal.z)) + 1
            if (!focusBefore)
                rememberFocus(Window.activeFocusItem)
            dialog.forceActiveFocus()
            // A control declared with `focus: true` has already taken it.
            if (initialFocus || !Window.activeFocusItem?.activeFocusOnTab) {
                const start = initialFocus ?? Forms.firstControl(body) ?? Forms.firstControl(buttons)
                start?.forceActiveFocus(focusBeforeReason)
                stand = initialFocus ? null : start
                // Rows that a repeater adds once the dialog is complete come before what was first so far.
                Qt.callLater(handOver) // qmllint disable type
            }
        } else if (!Array.from(Layers.modals?.children ?? []).some(modal => modal.shown && modal.z > z)) {
            // A dialog that has taken this one's place keeps the keyboard.
            restoreFocus()
        }
    }
    Component.onDestruction: if (dialog.activeFocus) restoreFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, Theme.light ? 0.35 : 0.6)

        HoverHandler { blocking: true; cursorShape: Qt.ArrowCursor }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    FocusTrap {
        id: dialog
        objectName: "dialog"
        anchors.centerIn: parent
        width: Math.min(root.dialogWidth, root.width - 2 * Theme.gap3)
        height: Math.min(root.dialogHeight, root.height - 2 * Theme.gap3)

        Accessible.role: Accessible.Dialog
        Accessible.name: root.title
        Keys.onEscapePressed: root.closeRequested()

        Surface {
            anchors.fill: parent
            radius: Theme.round2

            Shadow { radius: Theme.round2 }
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        }

        Item {
            id: header
            visible: !root.hideHeader
            width: parent.width
            height: root.hideHeader ? 0 : 40

            RowLayout {
                anchors.centerIn: parent
                spacing: 6

                Icon { visible: name !== ""; name: root.iconName }
                Label { text: root.title; font.bold: true; Layout.maximumWidth: header.width - 110 }
            }
            IconButton {
                anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                width: 32
                height: 32
                radius: Theme.round2
                iconName: "delete"
                Accessible.name: "Close"
                onClicked: root.closeRequested()
            }
            Divider { anchors.bottom: parent.bottom; width: parent.width }
        }

        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
            anchors { leftMargin: Theme.border; rightMargin: Theme.border }
        }

        Item {
            id: footer
            anchors.bottom: parent.bottom
            visible: buttons.children.length > 0
            width: parent.width
            height: visible ? Theme.inputHeight + 2 * Theme.gap + Theme.border : 0

            Divider { width: parent.width }
            RowLayout {
                id: buttons
                anchors { fill: parent; margins: Theme.gap; topMargin: Theme.gap + Theme.border }
                spacing: Theme.gap
            }
        }
    }
}
