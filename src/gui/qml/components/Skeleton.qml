import QtQuick
import Zorv

// Stands in for content that is loading, in its shape.
Surface {
    id: root

    color: Theme.light ? Theme.itemBorder : Theme.itemHover
    tone: Tone.flat

    SequentialAnimation on opacity {
        running: root.visible
        loops: Animation.Infinite

        NumberAnimation { from: 1; to: 0.45; duration: 800; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.45; to: 1; duration: 800; easing.type: Easing.InOutSine }
    }
}
