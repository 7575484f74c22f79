import QtQuick
import QtQuick.Layouts
import Zorv

// Says what is running, and how far its files have come. Pressed, it opens the task's panel: what it does, a
// bar with its files and megabytes, its latest message and a Cancel button.
Pressable {
    id: root

    objectName: "taskIndicator"
    height: 36
    rightPadding: Theme.gap2
    text: tasks.status
    tip: tasks.busy && label.truncated ? tasks.title : ""
    tone: tasks.busy ? Tone.of(Theme.primaryText, Theme.primaryText, Theme.bg) : Tone.of(Theme.disabled, Theme.panelBorder, Theme.bg)
    onClicked: details.open = tasks.busy && !details.open

    // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: 0

        Item {
            implicitWidth: 36
            implicitHeight: 36

            Spinner { anchors.centerIn: parent; visible: tasks.busy; size: 20; color: root.foreground; Accessible.ignored: true }
            Rectangle { anchors.centerIn: parent; visible: !tasks.busy; width: 6; height: 6; radius: 3; color: root.foreground }
        }
        Label { id: label; text: root.text; color: root.foreground; Layout.fillWidth: true; Accessible.ignored: true }
        Label {
            visible: tasks.progress >= 0
            text: Math.floor(tasks.progress * 100) + "%"
            color: root.foreground
            font.bold: true
            Layout.leftMargin: Theme.gap
        }
    }

    // Along the bottom edge, where it shows without opening the panel.
    ProgressBar {
        visible: tasks.progress >= 0
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 3 }
        implicitHeight: 3
        value: tasks.progress
        Accessible.ignored: true
    }

    TaskIndicatorModel { id: tasks; onTasksChanged: if (!busy) details.close() }

    Popover {
        id: details
        side: Qt.TopEdge
        alignRight: true
        closesOnLeave: false
        padding: Theme.gap2
        panelWidth: Math.min(420, Math.max(root.width, root.parent.width - 2 * Theme.gap2))

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        ColumnLayout {
            objectName: "taskDetails"
            spacing: Theme.gap2

            RowLayout {
                spacing: Theme.gap2
                Layout.fillWidth: true

                Spinner { size: 20; color: Theme.primaryText; Layout.alignment: Qt.AlignTop }
                Paragraph { text: tasks.title; font.bold: true; wrapMode: Text.WrapAtWordBoundaryOrAnywhere }
            }
            ColumnLayout {
                visible: tasks.progress >= 0
                spacing: Theme.gap
                Layout.fillWidth: true

                ProgressBar { value: tasks.progress; Layout.fillWidth: true }
                RowLayout {
                    spacing: Theme.gap2
                    Layout.fillWidth: true

                    Paragraph { text: tasks.files; color: Theme.fg2; wrapMode: Text.WrapAtWordBoundaryOrAnywhere }
                    Label { text: tasks.megabytes; color: Theme.fg2 }
                }
            }
            MessageView { parts: tasks.message; Layout.fillWidth: true }
            Button {
                focus: true
                text: Tr.text(Messages.Cancel)
                iconName: "delete"
                tone: Tone.error
                tip: tasks.offersCancel ? Tr.text(Messages.ClickToCancel) : ""
                onClicked: tasks.cancel()
                Accessible.name: "Cancel task"
                Layout.alignment: Qt.AlignRight
            }
        }
        // qmllint enable unqualified
    }
}
