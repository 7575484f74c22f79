import QtQuick
import Zorv

// A tinted symbol, drawn at the screen's own resolution. The names are in assets/icons.txt.
Item {
    id: root

    property string name
    property real size: Theme.iconSize
    property color color: Theme.fg

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.centerIn: parent
        width: root.size
        height: root.size
        sourceSize: Qt.size(Math.round(root.size * Theme.zoom), Math.round(root.size * Theme.zoom))
        source: root.name ? `image://icon/${root.color.toString().slice(1)}/${root.name}` : ""
    }
}
