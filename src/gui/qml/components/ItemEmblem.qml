import QtQuick
import Zorv

// The picture that an instance's or template's `icon` setting means, or a symbol on a tile if it has none.
Item {
    id: root

    required property string icon
    required property real pictureSize
    required property real symbolSize
    property string symbol: "box_dot"
    property color color: Theme.fg2

    Loader {
        anchors.centerIn: parent
        width: root.pictureSize
        height: root.pictureSize
        sourceComponent: root.icon ? picture : tile
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component {
        id: picture
        Picture { source: Assets.iconSource(root.icon); fallback: Assets.iconSource(""); radius: Theme.round; crop: true }
    }
    Component {
        id: tile

        Surface {
            tone: Tone.flat
            color: Theme.faded(root.color, 0.1)

            Icon { anchors.fill: parent; name: root.symbol; size: root.symbolSize; color: root.color }
        }
    }
    // qmllint enable unqualified
}
