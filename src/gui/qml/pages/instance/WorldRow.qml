import QtQuick
import QtQuick.Layouts
import Zorv

Surface {
    id: root

    required property string name
    required property string picture

    signal playRequested()

    implicitHeight: 48
    tone: Tone.item
    hovered: pointer.hovered

    Accessible.role: Accessible.ListItem
    Accessible.name: name

    HoverHandler { id: pointer }

    RowLayout {
        anchors { fill: parent; rightMargin: Theme.gap2 }
        spacing: Theme.gap

        Item {
            implicitWidth: root.height
            implicitHeight: root.height

            Icon {
                anchors.centerIn: parent
                visible: !root.picture || preview.status === PictureItem.Failed
                name: "minecraft"
                size: 24
                color: Theme.fg2
            }
            PictureItem {
                id: preview
                anchors.centerIn: parent
                width: 32
                height: 32
                source: root.picture
                radius: Theme.round
                crop: true
                zoom: Theme.zoom
            }
        }
        Label { text: root.name; Layout.fillWidth: true; Accessible.ignored: true }
        IconButton { iconName: "rocket"; tip: "Play this world"; tone: Tone.primary; onClicked: root.playRequested() }
    }
}
