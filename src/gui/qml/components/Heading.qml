import QtQuick
import Zorv

Label {
    font.family: Theme.titleFamily
    font.pixelSize: Theme.font2
    font.bold: true

    Accessible.role: Accessible.Heading
}
