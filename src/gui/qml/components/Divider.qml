import QtQuick
import Zorv

Rectangle {
    implicitWidth: Theme.border
    implicitHeight: Theme.border
    color: Theme.panelBorder
}
