pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// A bar of tabs that share its width (see Options). Bind `value` and handle `chosen`.
Item {
    id: root

    property var options: []
    property var value
    property real padding: Theme.gap

    readonly property int iconOnlyWidth: 40
    readonly property var naturalWidths: Array.from(row.children, tab => tab.implicitWidth)
    readonly property real widest: Math.max(0, ...naturalWidths)
    readonly property real gaps: Math.max(0, options.length - 1) * row.spacing + 2 * padding

    signal chosen(var value)

    // Equal shares if the widest tab fits into one, else shares in proportion to the labels. If even those do
    // not fit, only the current tab keeps its label.
    function widthOf(natural: real, current: bool): real {
        const room = width - gaps
        const total = naturalWidths.reduce((sum, each) => sum + each, 0)
        if (width >= implicitWidth)
            return Math.floor(room / options.length)
        if (room >= total || !Array.from(options).every(option => option.icon))
            return Math.floor(room * natural / total)
        return current ? Math.max(iconOnlyWidth, room - iconOnlyWidth * (options.length - 1)) : iconOnlyWidth
    }

    // The arrows move to the neighbouring tab, round from the last to the first, and open it.
    function step(from: int, by: int) {
        const count = options.length
        if (count === 0)
            return
        const to = (from + by + count) % count
        tabs.itemAt(to)?.forceActiveFocus(Qt.TabFocusReason)
        chosen(options[to]?.value ?? null)
    }

    implicitWidth: options.length * widest + gaps
    implicitHeight: row.implicitHeight + 2 * padding

    Accessible.role: Accessible.PageTabList

    Row {
        id: row
        x: root.padding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Repeater {
            id: tabs
            model: root.options.length

            TabButton {
                required property int index
                readonly property var option: root.options[index] ?? {}

                width: root.widthOf(implicitWidth, current)
                alignment: Qt.AlignHCenter
                text: option.label ?? ""
                iconName: option.icon ?? ""
                picture: option.picture ?? ""
                current: Options.same(root.value, option.value)
                onClicked: root.chosen(option.value ?? null)
                Keys.onLeftPressed: root.step(index, -1)
                Keys.onRightPressed: root.step(index, 1)
            }
        }
    }
}
