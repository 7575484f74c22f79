pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// A scrolling grid of pictures. Each of `images` is the source of a Picture.
ScrollGrid {
    id: root

    required property var images

    columns: 2
    cellHeight: 180 + Theme.gap2
    model: images.length
    activeFocusOnTab: count > 0

    delegate: Item {
        id: cell

        required property int index

        width: root.cellWidth
        height: root.cellHeight

        Accessible.role: Accessible.Graphic
        Accessible.name: `Picture ${index + 1}`

        PictureItem {
            anchors { fill: parent; margins: Theme.gap2 / 2 }
            source: root.images[cell.index] ?? ""
            radius: Theme.round2
            crop: true
            zoom: Theme.zoom

            Surface { anchors.fill: parent; radius: Theme.round2; tone: Tone.of(Theme.fg, "#33cccccc", Tone.clear) }
        }
    }
}
