import QtQuick
import Zorv

Item {
    id: root

    required property string pluginId
    property real size: Theme.iconSize
    property color color: Theme.fg

    implicitWidth: size
    implicitHeight: size

    Picture { id: picture; anchors.fill: parent; source: Assets.pluginPicture(root.pluginId) }
    Icon {
        anchors.fill: parent
        name: picture.source ? "" : Assets.pluginIcon(root.pluginId)
        size: root.size
        color: root.color
    }
}
