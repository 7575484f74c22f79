import QtQuick
import Zorv

// A line of a log, in three pieces around its level word.
Row {
    id: root

    required property string before
    required property string keyword
    required property string after

    component Piece: Label {
        width: Math.max(0, Math.min(implicitWidth, parent.width - x))
        height: parent.height
        font.family: Theme.codeFamily
        font.pixelSize: Theme.font - 1
        Accessible.ignored: true
    }

    height: 24

    Accessible.role: Accessible.ListItem
    Accessible.name: before + keyword + after

    Piece { text: root.before }
    Piece { text: root.keyword; color: text === "ERROR" ? Theme.error : text === "WARN" ? Theme.warningText : Theme.fg }
    Piece { text: root.after; color: Theme.fg3 }
}
