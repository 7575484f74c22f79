import QtQuick
import QtQuick.Layouts
import Zorv

// The heading of a form section.
RowLayout {
    id: root

    property alias text: label.text
    property alias iconName: icon.name
    property color color: Theme.fg3

    spacing: Theme.gap

    Icon { id: icon; visible: name !== ""; size: Theme.smallIconSize; color: root.color }
    Label { id: label; color: root.color; font.pixelSize: 13; font.bold: true; wrapMode: Text.WordWrap; Layout.fillWidth: true }
}
