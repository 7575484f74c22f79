import QtQuick
import QtQuick.Templates as T
import Zorv

// Bind `value`, store it in `onMoved`. The bounds stand above the track; the tip shows the value.
T.Slider {
    id: root

    property string fromText: from.toString()
    property string toText: to.toString()
    property string tip: value.toString()

    component Bound: Label { color: Theme.fg3; font.pixelSize: Theme.font0; font.bold: true }

    implicitWidth: 240
    implicitHeight: topPadding + handle.height
    topPadding: Theme.font0 + Theme.gap2
    snapMode: T.Slider.SnapAlways

    Accessible.name: Forms.sectionTitle(root)

    background: Surface {
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.width
        height: 6
        radius: 3
        tone: Tone.item

        Rectangle { width: root.handle.x + root.handle.width / 2; height: 6; radius: 3; color: Theme.primary }
    }

    handle: Surface {
        x: Math.round(root.visualPosition * (root.availableWidth - width))
        y: root.topPadding
        width: 16
        height: 16
        radius: 8
        color: Theme.primary
        borderColor: root.visualFocus ? Theme.fg : Theme.primaryText
        borderWidth: root.visualFocus ? 2 : 1
    }

    Item { anchors.fill: parent; Tip { text: root.tip; area: root; cursorShape: Qt.PointingHandCursor } }
    Bound { text: root.fromText }
    Bound { anchors.right: parent.right; text: root.toText }
}
