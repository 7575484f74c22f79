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
        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        sourceComponent: Picture { source: root.row.picture; radius: Theme.round }
        // qmllint enable unqualified
    }
    Icon {
        anchors.centerIn: parent
        name: root.row.failed ? "error" : root.row.loading || root.row.picture ? "" : "box"
        size: root.row.failed ? 24 : 32
        color: root.row.failed ? Theme.error : Theme.fg3
    }
}
