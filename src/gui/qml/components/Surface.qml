import QtQuick
import Zorv

// A rounded, bordered box in one of the Tone colour sets. Its content takes `foreground`.
Rectangle {
    property var tone: Tone.panel
    property bool hovered
    property bool selected

    readonly property var shownTone: selected ? Tone.selected : tone
    readonly property color foreground: shownTone.text

    color: hovered ? shownTone.hover : shownTone.fill
    border.color: shownTone.border
    border.width: border.color.a > 0 ? Theme.border : 0
    radius: Theme.round
}
