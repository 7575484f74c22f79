import QtQuick
import Zorv

// The picture of a content row, or what stands in for it.
Item {
    id: root

    required property var row

    implicitWidth: 40
    implicitHeight: 40

    Skeleton { anchors.centerIn: parent; visible: root.row.loading; width: 32; height: 32 }
    Picture { anchors.fill: parent; source: root.row.picture; radius: Theme.round }
    Icon {
        anchors.centerIn: parent
        name: root.row.failed ? "error" : root.row.loading || root.row.picture ? "" : "box"
        size: root.row.failed ? 24 : 32
        color: root.row.failed ? Theme.error : Theme.fg3
    }
}
