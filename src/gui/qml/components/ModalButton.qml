import QtQuick
import QtQuick.Layouts
import Zorv

// A button of a Modal's bottom row.
Button {
    property bool primary

    tone: primary ? Tone.primary : Tone.flat

    Layout.preferredWidth: 180
    Layout.maximumWidth: 180
    Layout.fillWidth: true
    Layout.alignment: Qt.AlignCenter
}
