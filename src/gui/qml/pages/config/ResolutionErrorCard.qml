import QtQuick
import QtQuick.Layouts
import Zorv

// Why an instance's packages could not be resolved: the kind of failure and, expanded, its cause.
Surface {
    id: root

    required property var error // See resolution_error_view.h.
    property bool expanded

    implicitHeight: column.implicitHeight
    tone: Tone.error

    Column {
        id: column
        width: root.width

        Pressable {
            width: parent.width
            height: 48
            text: root.error.title ?? ""
            tone: Tone.of(Theme.fg, Tone.clear, Tone.clear, Theme.faded(Theme.error, 0.08))
            onClicked: root.expanded = !root.expanded

            contentItem: RowLayout {
                spacing: 6

                Icon { name: root.error.icon ?? ""; color: Theme.error; Layout.preferredWidth: 48 }
                Label { text: root.error.title ?? ""; font.bold: true; Accessible.ignored: true }
                PackageLabel { visible: request !== ""; request: root.error.titlePackage ?? "" }
                Item { Layout.fillWidth: true }
                Icon { name: root.expanded ? "angle_down" : "angle_right"; Layout.preferredWidth: 48 }
            }
        }
        Divider { visible: root.expanded; width: parent.width; color: Theme.error }
        RowLayout {
            visible: root.expanded
            width: parent.width
            spacing: 0

            Piece {
                text: root.error.before ?? ""
                leftPadding: Theme.gap2
                Layout.fillWidth: after.text === ""
                Layout.maximumWidth: Math.ceil(implicitWidth)
            }
            PackageLabel {
                visible: request !== ""
                request: root.error.subject ?? ""
                Layout.fillWidth: false
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Theme.gap2 - 2 // Its icon is taller than a line.
            }
            Piece { id: after; text: root.error.after ?? ""; rightPadding: Theme.gap2; Layout.fillWidth: true }
        }
    }

    component Piece: Label {
        topPadding: Theme.gap2
        bottomPadding: Theme.gap2
        wrapMode: Text.Wrap
        maximumLineCount: 8
        Layout.alignment: Qt.AlignTop
    }
}
