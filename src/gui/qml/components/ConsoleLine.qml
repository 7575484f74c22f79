import QtQuick
import Zorv

// A line of a log, in three pieces around its level word. Pressed, it becomes the current line; pressed twice,
// it opens whole.
Item {
    id: root

    required property int index
    required property string before
    required property string keyword
    required property string after
    property bool selected
    property bool current

    signal pressed(bool extend)
    signal opened()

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
    Accessible.selected: selected
    // Qt 6.8 keeps a row that comes back from the pool hidden from assistive tools, though it is drawn.
    ListView.onReused: Accessible.ignored = false

    Rectangle {
        anchors.fill: parent
        visible: root.selected || root.current
        color: root.selected ? Theme.faded(Theme.primary, 0.18) : Theme.bg
        border.color: root.current ? Theme.itemSelectBorder : color
        border.width: Theme.border
        radius: Theme.round
    }
    Row {
        anchors { fill: parent; leftMargin: Theme.gap; rightMargin: Theme.gap }

        Piece { text: root.before }
        Piece { text: root.keyword; color: text === "ERROR" ? Theme.error : text === "WARN" ? Theme.warningText : Theme.fg }
        Piece { text: root.after; color: Theme.fg3 }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => root.pressed(mouse.modifiers & Qt.ShiftModifier)
        onDoubleClicked: root.opened()
    }
}
