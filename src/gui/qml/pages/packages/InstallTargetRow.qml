import QtQuick
import Zorv

// An instance or template that a package can be installed into.
Pressable {
    id: root

    required property string picture

    height: 48
    tone: Tone.panel

    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected

    Item {
        id: symbol
        width: root.height
        height: root.height

        Icon { anchors.centerIn: parent; name: root.picture ? "" : "box_dot"; size: 28; color: root.foreground }
        Picture { anchors.centerIn: parent; width: 28; height: 28; radius: Theme.gap; source: root.picture }
    }
    Label {
        anchors { fill: parent; leftMargin: symbol.width + 6; rightMargin: symbol.width }
        text: root.text
        color: root.foreground
        font.bold: root.selected
        Accessible.ignored: true
    }
    Icon { anchors.right: parent.right; width: root.height; height: root.height; name: root.selected ? "check" : ""; color: root.foreground }
}
