import QtQuick
import Zorv

// Drawn inside its parent's edge, so that no clipping list cuts it off.
Rectangle {
    anchors.fill: parent
    z: 1
    color: "transparent"
    radius: Theme.round
    border.color: Theme.primaryText
    border.width: 2
}
