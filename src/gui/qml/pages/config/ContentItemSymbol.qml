import QtQuick
import Zorv

// The picture of a content row, or what stands in for it.
Item {
    id: root

    required property var row

    implicitWidth: 40
    implicitHeight: 40

    // Each built only while it shows: most rows have one of the three.
    Loader {
        anchors.centerIn: parent
        active: root.row.loading
        sourceComponent: Skeleton { width: 32; height: 32 }
    }
    Loader {
        anchors.fill: parent
        active: Boolean(root.row.picture)
        sourceComponent: Picture { source: root.row.picture; radius: Theme.round }
    }
    Icon {
        anchors.centerIn: parent
        name: root.row.failed ? "error" : root.row.loading || root.row.picture ? "" : "box"
        size: root.row.failed ? 24 : 32
        color: root.row.failed ? Theme.error : Theme.fg3
    }
}
