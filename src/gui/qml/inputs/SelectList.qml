pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// The rows of an open Select: at most seven and a half, so that a longer list shows that it scrolls.
ScrollList {
    id: root

    required property var select
    readonly property real shownRows: select.loading ? 1 : Math.min(select.options.length, 7.5)

    // The row takes the focus before it becomes current: a current row would get it first, and without the ring.
    function focusRow(row: int) {
        const index = Math.max(0, Math.min(count - 1, row))
        positionViewAtIndex(index, ListView.Contain)
        itemAtIndex(index)?.forceActiveFocus(Qt.TabFocusReason)
    }

    implicitHeight: Math.max(0, shownRows * (Theme.inputHeight + spacing) - spacing)
    spacing: Theme.gap
    focus: true
    keyNavigationEnabled: false
    // A count, not the list: the rows keep their place when a choice makes the page rebuild its options.
    model: select.loading ? 0 : select.options.length

    Keys.onUpPressed: focusRow(currentIndex - 1)
    Keys.onDownPressed: focusRow(currentIndex + 1)

    delegate: Pressable {
        id: row

        required property int index
        readonly property var option: root.select.options[index] ?? {}
        readonly property bool chosen: root.select.isSelected(option.value)
        readonly property bool inherited: root.select.inherited !== undefined
                                          && Options.same(root.select.inherited, option.value)

        width: root.rowWidth
        height: Theme.inputHeight
        text: option.label ?? ""
        tip: option.tip ?? ""
        selected: chosen && !inherited
        tone: inherited ? Tone.template : Tone.of(Theme.fg, Tone.clear, Tone.clear, Theme.highlight)
        onActiveFocusChanged: if (activeFocus) root.currentIndex = index
        onClicked: root.select.choose(option.value)

        Accessible.role: Accessible.ListItem
        Accessible.selected: chosen

        contentItem: OptionView {
            option: row.option
            symbolColumn: root.select.symbolColumn
            color: row.foreground
            bold: row.chosen
        }
    }

    Spinner { parent: root; anchors.centerIn: parent; visible: root.select.loading }
}
