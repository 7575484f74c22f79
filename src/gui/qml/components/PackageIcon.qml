import QtQuick
import Zorv

// The icon at a package's web `address`; a box while it loads, if it fails, and without one.
PictureItem {
    id: root

    required property string address
    property real size: 32

    width: size
    height: size
    source: Assets.webSource(address)
    radius: Theme.round
    crop: true
    zoom: Theme.zoom

    Icon { anchors.centerIn: parent; name: root.status === PictureItem.Ready ? "" : "box"; size: root.size; color: Theme.fg2 }
}
