import QtQuick
import Zorv

// A bar of tabs that share its width (see Options). Bind `value` and handle `chosen`.
Item {
    id: root

    property var options: []
    property var value
    property real padding: Theme.gap

    signal chosen(var value)

    implicitWidth: options.length * (Math.max(0, ...Array.from(row.children, tab => tab.implicitWidth)) + row.spacing)
                   - row.spacing + 2 * padding
    implicitHeight: row.implicitHeight + 2 * padding

    Accessible.role: Accessible.PageTabList

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Repeater {
            model: root.options.length

            TabButton {
                required property int index
                readonly property var option: root.options[index] ?? {}

                width: Math.floor((root.width - 2 * root.padding + row.spacing) / root.options.length - row.spacing)
                alignment: Qt.AlignHCenter
                text: option.label ?? ""
                iconName: option.icon ?? ""
                current: Options.same(root.value, option.value)
                onClicked: root.chosen(option.value ?? null)
            }
        }
    }
}
