import QtQuick
import Zorv

// A text that opens a web address.
Pressable {
    id: root

    required property string url

    text: url
    radius: 4
    background.visible: false
    onClicked: Desktop.openLink(url)

    Accessible.role: Accessible.Link

    contentItem: Label {
        text: root.text
        color: Theme.primaryText
        font.underline: root.hovered
        Accessible.ignored: true
    }
}
