import QtQuick
import QtQuick.Layouts
import Zorv

// A log with a level filter, a choice of log files and, if `acceptsInput`, a field that sends a line.
ColumnLayout {
    id: root

    required property ConsoleModel lines
    property var logNames: []
    property string selectedLog // Empty for the current output.
    property bool loading
    property string error // Why there is no output, if reading it failed.
    property bool acceptsInput

    signal logChosen(string name)
    signal inputSubmitted(string line) // Ends with a line feed.

    spacing: Theme.gap
    onSelectedLogChanged: list.following = true
    Component.onCompleted: lines.filter = ConsoleModel.All

    RowLayout {
        spacing: 6

        Layout.margins: Theme.gap2
        Layout.bottomMargin: 0

        Select {
            objectName: "levelFilter"
            framed: true
            value: root.lines?.filter
            options: [
                { value: ConsoleModel.All, label: "All Messages", icon: "speech_bubble" },
                { value: ConsoleModel.Error, label: "Errors", icon: "error" },
                { value: ConsoleModel.Warning, label: "Warnings", icon: "warning" },
                { value: ConsoleModel.Info, label: "Info", icon: "info" }
            ]
            onChosen: level => root.lines.filter = level

        }
        Item { Layout.fillWidth: true }
        Select {
            objectName: "logPicker"
            framed: true
            alignRight: true
            popupWidth: 240
            value: root.selectedLog
            options: [{ value: "", label: "Current Output", icon: "text" }, ...Options.fromTexts(root.logNames, "text")]
            onChosen: name => root.logChosen(name)

            Layout.preferredWidth: root.width < 800 ? 180 : 240
        }
    }

    Surface {
        radius: Theme.round2
        color: Theme.bg

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: Theme.gap2
        Layout.topMargin: 0
        Layout.bottomMargin: root.acceptsInput ? 0 : Theme.gap2

        ScrollList {
            id: list

            // New output stays in view until the reader scrolls away from the end.
            property bool following: true
            property real lastY

            function follow() {
                if (following)
                    positionViewAtEnd()
            }

            objectName: "consoleLines"
            anchors { fill: parent; margins: Theme.gap2 }
            model: root.lines
            reuseItems: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            onCountChanged: Qt.callLater(follow)
            onHeightChanged: Qt.callLater(follow)
            onContentYChanged: {
                if (contentY + height >= originY + contentHeight - 1)
                    following = true
                else if (contentY < lastY && contentY > originY)
                    following = false
                lastY = contentY
            }

            Accessible.name: "Output"

            delegate: ConsoleLine { width: list.rowWidth }
        }
        Placeholder {
            anchors.fill: parent
            visible: !root.lines?.hasText
            text: root.loading ? "Loading..." : "No output available"
            failed: root.error !== ""
            detail: root.error
        }
    }

    TextField {
        objectName: "consoleInput"
        visible: root.acceptsInput
        iconName: "angle_right"
        placeholderText: "Send input to the game"
        onAccepted: {
            root.inputSubmitted(text + "\n")
            clear()
        }

        Layout.margins: Theme.gap2
        Layout.topMargin: 0
    }
}
