import QtQuick
import Zorv

// One line of plain text, cut with an ellipsis when it is given too little width.
Text {
    color: Theme.fg
    font.family: Theme.fontFamily
    font.pixelSize: Theme.font
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: wrapMode === Text.NoWrap ? 1 : undefined
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
