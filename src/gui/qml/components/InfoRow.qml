import QtQuick
import QtQuick.Layouts
import Zorv

// A tile with a small label above its value. Tiles in a RowLayout share it equally.
Panel {
    id: root

    required property string label
    required property string value
    property bool highlighted

    padding: Theme.gap2
    radius: Theme.round
    tone: highlighted ? Tone.primary : Tone.item

    Layout.fillWidth: true
    Layout.preferredWidth: 1

    Column {
        width: root.availableWidth
        spacing: Theme.gap / 2

        Label { width: parent.width; text: root.label; color: Theme.fg3; font.pixelSize: Theme.font0 }
        Label { width: parent.width; text: root.value; color: root.foreground; font.bold: true }
    }
}
