import QtQuick
import Zorv

Surface {
    id: root

    required property string iconName

    implicitWidth: Theme.iconSize + 10
    implicitHeight: implicitWidth
    tone: Tone.item

    Icon { anchors.centerIn: parent; name: root.iconName; color: root.foreground }
}
