pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// A scrolling column of tabs (see Options). Bind `value` and handle `chosen`.
ScrollArea {
    id: root

    property var options: []
    property var value

    signal chosen(var value)

    implicitWidth: 180
    padding: Theme.gap

    Accessible.role: Accessible.PageTabList

    Repeater {
        model: root.options.length

        TabButton {
            required property int index
            readonly property var option: root.options[index] ?? {}

            text: option.label ?? ""
            iconName: option.icon ?? ""
            picture: option.picture ?? ""
            current: Options.same(root.value, option.value)
            onClicked: root.chosen(option.value ?? null)

            Layout.fillWidth: true
        }
    }
}
