import QtQuick
import Zorv

Surface {
    id: root

    property real value // From 0 to 1.
    property color barColor: Theme.primary

    implicitWidth: 160
    implicitHeight: 8
    radius: height / 2

    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(value * 100) + "%"

    Rectangle {
        anchors.left: parent.left // So that it fills from the right where the layout is mirrored.
        width: root.width * Math.max(0, Math.min(1, root.value || 0))
        height: root.height
        radius: root.radius
        color: root.barColor
    }
}
