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
        readonly property int pixels: Math.round(root.size * Theme.zoom)

        anchors.centerIn: parent
        width: pixels / Theme.zoom
        height: width
        sourceSize { width: pixels; height: pixels }
        // A fractional zoom puts it between pixels, where smoothing would blur it.
        smooth: Number.isInteger(Theme.zoom) || root.rotation !== 0
        source: root.name ? `image://icon/${root.color.toString().slice(1)}/${root.name}` : ""
    }
}
