import QtQuick
import Zorv

// A window whose content is themed and zoomed, with layers for dialogs, popovers and the tip.
Window {
    id: root

    default property alias content: page.data

    width: 1400
    height: 900
    color: Theme.bg

    Component.onCompleted: {
        Layers.modals = modals
        Layers.popovers = popovers
    }

    Item {
        width: root.width / Theme.zoom
        height: root.height / Theme.zoom
        scale: Theme.zoom
        transformOrigin: Item.TopLeft

        Item { id: page; anchors.fill: parent }
        Item { id: modals; anchors.fill: parent }
        Item { id: popovers; anchors.fill: parent }
        TipOverlay { anchors.fill: parent }
    }
}
