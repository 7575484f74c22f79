import QtQuick
import Zorv

// The body of a dialog that only asks something: centred, and scrolling if it is long.
ScrollArea {
    id: root

    property alias text: paragraph.text

    anchors.centerIn: parent
    width: parent.width
    height: Math.min(parent.height, contentHeight)
    padding: 2 * Theme.gap3

    Paragraph { id: paragraph; horizontalAlignment: Text.AlignHCenter }
}
