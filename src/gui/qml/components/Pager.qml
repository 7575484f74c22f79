pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// The pages around `page`, up to five, which counts from 0. Bind it and handle `chosen`.
Row {
    id: root

    required property int page
    required property int pageCount

    signal chosen(int page)

    spacing: Theme.gap

    Repeater {
        model: 5

        Button {
            required property int index
            readonly property int page: root.page + index - 2

            width: 32
            height: 32
            horizontalPadding: 0
            visible: page >= 0 && page < root.pageCount
            text: page + 1
            tone: page === root.page ? Tone.of(Theme.fg, Theme.itemBorder, Theme.highlight)
                                     : Tone.of(Theme.disabled, Tone.clear, Tone.clear, Theme.itemHover)
            onClicked: root.chosen(page)

            Accessible.name: "Page " + text
        }
    }
}
