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
            implicitHeight: isProgress ? Theme.tagHeight : Math.max(Theme.tagHeight, label.implicitHeight)

            // A bar keeps its length while the texts beside it change.
            Layout.fillWidth: !isProgress || root.parts.length === 1

            ProgressBar {
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.isProgress
                width: parent.width
                value: cell.part.progress ?? 0
            }
            // Whole, on as many lines as it takes: its ids are what the player reads it for.
            Paragraph {
                id: label
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                text: cell.part.text ?? ""
                color: root.colors[cell.part.style] ?? Theme.fg
                font.bold: cell.part.style === "header"
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                lineHeight: 1
            }
        }
    }
}
