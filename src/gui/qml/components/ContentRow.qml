import QtQuick
import QtQuick.Layouts
import Zorv

// An entry of a content list: an icon or picture, then a name.
Pressable {
    id: root

    property string iconName
    property string picture
    property real indent

    implicitHeight: 40
    leftPadding: indent

    contentItem: RowLayout {
        spacing: 6

        Item {
            implicitWidth: 40
            implicitHeight: 40

            Icon { anchors.centerIn: parent; name: root.picture ? "" : root.iconName; color: root.foreground }
            Picture { anchors { fill: parent; margins: Theme.gap } source: root.picture; radius: Theme.gap }
        }
        Label { text: root.text; color: root.foreground; Layout.fillWidth: true; Accessible.ignored: true }
    }
}
