pragma ComponentBehavior: Bound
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
    // The picker was opened: files may have come and gone since its list was read.
    signal logsWanted()
    signal inputSubmitted(string line) // Ends with a line feed.

    // Shows the line whole, beneath the others, until it is closed; arrows move it on.
    function openLine(row) {
        lines.select(row, false)
        viewer.open = true
        Qt.callLater(() => list.positionViewAtIndex(lines.currentRow, ListView.Contain)) // qmllint disable type
    }

    function closeLine() {
        viewer.open = false
        list.forceActiveFocus()
    }

    spacing: Theme.gap
    onSelectedLogChanged: { list.following = true; viewer.open = false }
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
        Button {
            text: "Copy lines"
            iconName: "copy"
            enabled: root.lines.selectionFirst >= 0
            tip: "Copy the selected lines (Ctrl+C)"
            focusPolicy: Qt.TabFocus // A click leaves the keyboard with the lines.
            onClicked: root.lines.copyRows(root.lines.selectionFirst, root.lines.selectionLast)
        }
        Button {
            text: "Copy all"
            iconName: "copy"
            enabled: root.lines.hasText
            tip: "Copy every line shown (Ctrl+A, Ctrl+C)"
            focusPolicy: Qt.TabFocus
            onClicked: root.lines.copyRows(0, list.count - 1)
        }
        Select {
            objectName: "logPicker"
            framed: true
            alignRight: true
            popupWidth: 240
            value: root.selectedLog
            options: [{ value: "", label: "Current Output", icon: "text" }, ...Options.fromTexts(root.logNames, "text")]
            onChosen: name => root.logChosen(name)
            onOpenChanged: if (open) root.logsWanted()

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
            anchors { fill: parent; margins: Theme.gap2; bottomMargin: viewer.visible ? viewer.height + 2 * Theme.gap2 : Theme.gap2 }
            model: root.lines
            reuseItems: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            onCountChanged: Qt.callLater(follow) // qmllint disable type
            onHeightChanged: Qt.callLater(follow) // qmllint disable type
            onContentYChanged: {
                if (contentY + height >= originY + contentHeight - 1)
                    following = true
                else if (contentY < lastY && contentY > originY)
                    following = false
                lastY = contentY
            }

            // Arrows scroll until a line is current; then they move it.
            keyHandler: event => {
                const extend = Boolean(event.modifiers & Qt.ShiftModifier)
                const lines = root.lines
                if (event.matches(StandardKey.SelectAll))
                    lines.selectAll()
                else if (event.matches(StandardKey.Copy) && lines.selectionFirst >= 0)
                    lines.copyRows(lines.selectionFirst, lines.selectionLast)
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                    root.openLine(lines.currentRow >= 0 ? lines.currentRow : lastInView())
                else if (event.key === Qt.Key_Escape && (viewer.visible || lines.currentRow >= 0))
                    viewer.visible ? root.closeLine() : lines.clearSelection()
                else if ((lines.currentRow >= 0 || extend) && lines.moveByKey(event.key, extend, firstInView(), lastInView()))
                    positionViewAtIndex(lines.currentRow, ListView.Contain)
                else
                    return
                event.accepted = true
            }

            function firstInView() { return Math.max(0, indexAt(0, contentY)) }
            function lastInView() { const row = indexAt(0, contentY + height - 1); return row < 0 ? count - 1 : row }

            Accessible.name: "Output"

            delegate: ConsoleLine {
                width: list.rowWidth
                selected: index >= root.lines.selectionFirst && index <= root.lines.selectionLast
                current: index === root.lines.currentRow
                onPressed: extend => { root.lines.select(index, extend); list.forceActiveFocus() }
                onOpened: root.openLine(index)
            }
        }
        Panel {
            id: viewer

            property bool open
            readonly property string line: visible ? root.lines.wholeLine(root.lines.currentRow) : ""

            objectName: "lineViewer"
            visible: open && root.lines.currentRow >= 0
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.gap2 }
            height: Math.min(implicitHeight, parent.height / 2)
            padding: Theme.gap2

            Accessible.role: Accessible.Pane
            Accessible.name: "Whole line"
            Keys.onEscapePressed: root.closeLine()

            ColumnLayout {
                anchors.fill: parent
                spacing: Theme.gap

                RowLayout {
                    spacing: 6

                    Label { text: "Line " + (root.lines.currentRow + 1); font.bold: true; Layout.fillWidth: true }
                    Button {
                        text: "Copy line"
                        iconName: "copy"
                        focusPolicy: Qt.TabFocus
                        onClicked: root.lines.copyRows(root.lines.currentRow, root.lines.currentRow)
                    }
                    IconButton { iconName: "delete"; tip: "Close the line"; onClicked: root.closeLine() }
                }
                ScrollArea {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: contentHeight

                    Paragraph {
                        objectName: "wholeLine"
                        text: viewer.line
                        font.family: Theme.codeFamily
                        font.pixelSize: Theme.font - 1
                        wrapMode: Text.WrapAnywhere
                    }
                }
            }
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
