import QtQuick
import Zorv

// An outlined callout.
Panel {
    id: root

    property alias text: label.text
    property color color: Theme.fg
    property color borderColor: color

    radius: Theme.round
    tone: Tone.of(color, borderColor, Tone.clear)

    contentWidth: label.implicitWidth
    contentHeight: label.implicitHeight

    Paragraph { id: label; width: root.availableWidth; color: root.color; font.pixelSize: 16 }
}
