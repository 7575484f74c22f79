import QtQuick
import QtQuick.Layouts
import Zorv

// Says what is running. Pressed, it shows the latest message, and a press on that stops the task.
Pressable {
    id: root

    objectName: "taskIndicator"
    height: 36
    rightPadding: Theme.gap2
    text: tasks.status
    tone: tasks.busy ? Tone.of(Theme.primaryText, Theme.primaryText, Theme.bg) : Tone.of(Theme.disabled, Theme.panelBorder, Theme.bg)
    onClicked: details.open = tasks.busy && !details.open

    contentItem: RowLayout {
        spacing: 0

        Item {
            implicitWidth: 36
            implicitHeight: 36

            Spinner { anchors.centerIn: parent; visible: tasks.busy; size: 20; color: root.foreground; Accessible.ignored: true }
            Rectangle { anchors.centerIn: parent; visible: !tasks.busy; width: 6; height: 6; radius: 3; color: root.foreground }
        }
        Label { text: root.text; color: root.foreground; Layout.fillWidth: true; Accessible.ignored: true }
    }

    TaskIndicatorModel { id: tasks; onTasksChanged: if (!busy) details.close() }

    Popover {
        id: details
        side: Qt.TopEdge
        alignRight: true
        closesOnLeave: false
        padding: 0
        panelWidth: Math.min(480, root.parent.width - 2 * Theme.gap2)
        panelHeight: 36

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        Pressable {
            objectName: "taskDetails"
            focus: true
            horizontalPadding: Theme.gap2
            tip: tasks.offersCancel ? "Click to cancel" : ""
            onClicked: tasks.cancel()

            Accessible.name: "Cancel task"

            contentItem: RowLayout {
                spacing: Theme.gap2

                Icon { visible: tasks.offersCancel; name: "delete" }
                Spinner { visible: !tasks.offersCancel }
                MessageView { parts: tasks.message; Layout.fillWidth: true }
            }
        }
        // qmllint enable unqualified
    }
}
