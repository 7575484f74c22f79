import QtQuick
import QtQuick.Templates as T
import Zorv

T.ScrollBar {
    id: root

    implicitWidth: 10
    implicitHeight: 10
    padding: hovered || pressed ? 1 : 3
    minimumSize: Math.min(0.5, 32 / Math.max(1, horizontal ? width : height))
    visible: size > 0 && size < 0.999
    hoverEnabled: true

    contentItem: Rectangle {
        radius: Math.min(width, height) / 2
        color: Theme.faded(Theme.fg3, root.hovered || root.pressed ? 1 : 0.5)
    }
}
