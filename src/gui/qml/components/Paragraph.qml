import QtQuick
import QtQuick.Layouts
import Zorv

// Plain text that wraps. Persian runs from the right edge, English from the left.
Text {
    color: Theme.fg
    font.family: Theme.fontFamily
    font.pixelSize: Theme.font
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    lineHeight: 1.15

    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
