import QtQuick
import QtQuick.Layouts
import Zorv

// A row of the account list: a player's head, and then the children.
Surface {
    default property alias content: row.data
    property alias uuid: avatar.uuid

    implicitHeight: 64
    Layout.fillWidth: true

    AccountAvatar { id: avatar; x: 16; y: 16; width: 32; height: 32; radius: Theme.round }
    Surface {
        anchors { fill: avatar; margins: -Theme.border }
        tone: Tone.of(Theme.fg, Theme.faded(Theme.fg2, 0.2), Tone.clear)
    }
    RowLayout {
        id: row
        anchors { fill: parent; leftMargin: parent.height; rightMargin: Theme.gap3 }
        spacing: Theme.gap
    }
}
