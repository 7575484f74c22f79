import QtQuick
import QtQuick.Layouts
import Zorv

// The bell and the toasts that hang below it. Pressed, it lists the session's toasts, errors first, until the
// player dismisses them.
IconButton {
    id: root

    objectName: "bell"
    iconName: "notification"
    color: Front.keptToasts.count > 0 ? Theme.fg : Theme.fg3
    tip: Tr.text(Messages.Notifications)
    onClicked: history.open = !history.open

    // How many the bell keeps, red while an error is among them.
    Rectangle {
        objectName: "bellCount"
        readonly property string text: Front.keptToasts.count.toString()

        visible: Front.keptToasts.count > 0
        anchors { right: parent.right; top: parent.top; rightMargin: 1; topMargin: 1 }
        width: Math.max(height, countLabel.implicitWidth + 6)
        height: 15
        radius: height / 2
        color: Front.keptToasts.errorCount > 0 ? Theme.error : Theme.fg3
        Accessible.ignored: true

        Label {
            id: countLabel
            anchors.centerIn: parent
            text: parent.text
            color: Theme.bg
            font.pixelSize: 10
            font.bold: true
        }
    }

    ScrollList {
        id: toasts
        objectName: "toasts"
        // Under the bell, its right edge at the icon's, above the dialogs, since it is toasts that say why one
        // cannot be saved. The header is not mirrored, so the bell stays at its right end in either language.
        readonly property point bellAt: {
            // Again whenever the header is laid out again.
            void [root.x, root.y, root.parent?.width, toasts.parent?.width]
            return toasts.parent ? root.mapToItem(toasts.parent, 0, 0) : Qt.point(0, 0)
        }

        parent: Layers.popovers
        visible: !history.open
        x: Math.round(bellAt.x + Theme.gap + root.iconSize - width)
        y: Math.round(bellAt.y + Theme.inputHeight + Theme.gap)
        width: 300
        height: toasts.count > 0 ? Math.max(1, Math.min(350, toasts.contentHeight)) : 0
        interactive: toasts.contentHeight > toasts.height
        spacing: Theme.gap
        model: Front.toasts

        delegate: ToastCard { width: toasts.rowWidth } // qmllint disable unqualified
    }

    Popover {
        id: history
        alignRight: true
        closesOnLeave: false
        panelWidth: 340
        panelHeight: 480

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        ColumnLayout {
            objectName: "notifications"
            spacing: Theme.gap

            RowLayout {
                spacing: Theme.gap
                Layout.fillWidth: true

                Label { text: Tr.text(Messages.Notifications); font.bold: true; Layout.fillWidth: true; Layout.leftMargin: Theme.gap }
                Button {
                    visible: Front.keptToasts.count > 0
                    text: Tr.text(Messages.ClearAll)
                    iconName: "delete"
                    tone: Tone.flat
                    onClicked: Front.dismissAllToasts()
                }
            }
            ScrollList {
                id: keptList
                spacing: Theme.gap
                model: Front.keptToasts
                Layout.fillWidth: true
                Layout.fillHeight: true

                delegate: ToastCard { width: keptList.rowWidth; lasting: true }

                Placeholder {
                    parent: keptList
                    anchors.fill: parent
                    visible: keptList.count === 0
                    iconName: "notification"
                    text: Tr.text(Messages.NoNotifications)
                }
            }
        }
        // qmllint enable unqualified
    }
}
