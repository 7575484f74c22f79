pragma ComponentBehavior: Bound
import QtQuick
import Zorv

Grid {
    id: root

    property color color: Theme.fg

    columns: 2
    spacing: 2

    Repeater {
        model: 4

        Rectangle { width: 7; height: 7; color: root.color }
    }
}
