pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// A soft shadow behind its parent, from stacked rings: the software renderer has no blur.
Item {
    id: root

    property real radius: Theme.round

    x: 2
    y: 2
    z: -1
    width: parent.width
    height: parent.height

    Repeater {
        model: 8

        Rectangle {
            required property int index

            anchors.fill: parent
            anchors.margins: 1 - index
            radius: root.radius + index
            color: Qt.rgba(0, 0, 0, (Theme.light ? 0.004 : 0.018) * (8 - index))
        }
    }
}
