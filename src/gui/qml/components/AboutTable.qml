pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// Rows of { icon, label, value }.
Surface {
    id: root

    required property var rows

    implicitHeight: rows.length * Theme.inputHeight
    radius: Theme.round2

    Layout.fillWidth: true

    Repeater {
        model: root.rows

        Item {
            id: row

            required property var modelData
            required property int index

            y: index * height
            width: root.width
            height: Theme.inputHeight

            RowLayout {
                anchors { fill: parent; leftMargin: Theme.gap3; rightMargin: Theme.gap3 }
                spacing: Theme.gap2

                Icon { name: row.modelData.icon; color: Theme.fg2 }
                Label { text: row.modelData.label; color: Theme.fg2 }
                Label { text: row.modelData.value; horizontalAlignment: Text.AlignRight; Layout.fillWidth: true }
            }
            Divider { visible: row.index > 0; width: parent.width }
        }
    }
}
