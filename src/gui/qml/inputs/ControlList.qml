pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// The settings that plugins declare, one form section each.
ScrollArea {
    id: root

    required property ControlsModel controls

    padding: Theme.gap3
    spacing: 0

    Repeater {
        model: root.controls

        ControlInput { controls: root.controls }
    }
}
