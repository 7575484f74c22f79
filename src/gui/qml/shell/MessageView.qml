pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// A task's message, in the parts that TaskIndicatorModel makes of it.
RowLayout {
    id: root

    required property var parts
    readonly property var colors: ({ warning: Theme.warningText, error: Theme.error, success: Theme.successText })

    spacing: Theme.gap2

    Repeater {
        // A count, so that a download's stream of messages builds no new items.
        model: root.parts.length

        Item {
            id: cell

            required property int index
            readonly property var part: root.parts[index] ?? {}
            readonly property bool isProgress: part.progress !== undefined

            implicitWidth: isProgress ? 240 : Math.ceil(label.implicitWidth)
            implicitHeight: Theme.tagHeight

            // A bar keeps its length while the texts beside it change.
            Layout.fillWidth: !isProgress || root.parts.length === 1

            ProgressBar {
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.isProgress
                width: parent.width
                value: cell.part.progress ?? 0
            }
            Label {
                id: label
                anchors.fill: parent
                text: cell.part.text ?? ""
                color: root.colors[cell.part.style] ?? Theme.fg
                font.bold: cell.part.style === "header"
            }
        }
    }
}
