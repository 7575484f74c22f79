import QtQuick
import QtQuick.Layouts
import Zorv

Button {
    tone: Tone.item
    implicitWidth: Math.max(180, implicitContentWidth + 2 * horizontalPadding)
    implicitHeight: 40
    Layout.alignment: Qt.AlignHCenter
}
