import QtQuick
import Zorv

// The window's first content.
Item {
    id: root

    signal finished()

    Timer { running: true; interval: 1; onTriggered: root.finished() }
}
