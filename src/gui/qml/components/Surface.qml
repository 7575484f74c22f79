import QtQuick
import Zorv

// A rounded, bordered box in one of the Tone colour sets. Its content takes `foreground`.
Item {
    id: root

    property var tone: Tone.panel
    property bool hovered
    property bool selected
    property color color: hovered ? shownTone.hover : shownTone.fill
    property color borderColor: shownTone.border
    property real borderWidth: Theme.border
    property real radius: Theme.round

    readonly property var shownTone: selected ? Tone.selected : tone
    readonly property color foreground: shownTone.text

    // Drawn with the zoom undone, in whole pixels: the software renderer would stretch ready-made corners.
    Rectangle {
        width: Math.round(root.width * Theme.zoom)
        height: Math.round(root.height * Theme.zoom)
        scale: 1 / Theme.zoom
        transformOrigin: Item.TopLeft
        visible: color.a > 0 || border.width > 0
        radius: root.radius * Theme.zoom
        color: root.color
        border.color: root.borderColor
        border.width: root.borderColor.a > 0 && root.borderWidth > 0
                      ? Math.max(1, Math.round(root.borderWidth * Theme.zoom)) : 0
    }
}
