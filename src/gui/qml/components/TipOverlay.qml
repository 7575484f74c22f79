import QtQuick
import Zorv

// Draws the one tip, on the side of the pointer that has room.
Item {
    id: root

    readonly property int offset: 14
    readonly property int flipDistance: 180
    readonly property int maximumWidth: 250

    readonly property real pointerX: Layers.tipPosition.x / Theme.zoom
    readonly property real pointerY: Layers.tipPosition.y / Theme.zoom
    readonly property bool toLeft: width - pointerX < flipDistance
    readonly property bool above: height - pointerY < flipDistance
    readonly property real roomAcross: toLeft ? pointerX : width - pointerX
    readonly property real widthLimit: Math.max(0, Math.min(maximumWidth, roomAcross - offset))
    readonly property real heightLimit: Math.max(0, (above ? pointerY : height - pointerY) - offset)

    Surface {
        objectName: "tip"
        visible: label.text !== ""
        x: Math.round(root.toLeft ? root.pointerX - root.offset - width : root.pointerX + root.offset)
        y: Math.round(root.above ? root.pointerY - root.offset - height : root.pointerY + root.offset)
        width: Math.min(root.widthLimit, label.x + Math.ceil(label.implicitWidth) + Theme.gap2)
        height: Math.min(root.heightLimit, Math.ceil(label.implicitHeight) + 2 * Theme.gap2)
        tone: Tone.of(Theme.fg, Theme.secondary, Theme.item)

        Accessible.role: Accessible.ToolTip

        Shadow {}
        Icon { x: Theme.gap2; anchors.verticalCenter: parent.verticalCenter; name: "info"; size: Theme.smallIconSize }
        Paragraph {
            id: label
            x: Theme.gap2 + Theme.smallIconSize + 6
            y: Theme.gap2
            width: parent.width - x - Theme.gap2
            text: Layers.tip?.text ?? ""
            lineHeight: 1
        }
    }
}
