import QtQuick
import Zorv

Icon {
    id: root

    name: "spinner"
    color: Theme.fg2

    Accessible.role: Accessible.Indicator
    Accessible.name: "Loading"

    NumberAnimation on rotation {
        running: root.visible
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
