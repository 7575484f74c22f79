import QtQuick
import Zorv

// Put inside any item: shows `text` beside the pointer while it rests there. Of nested tips the innermost shows.
// While a popover is open only its own tips show, so that none covers it.
HoverHandler {
    id: root

    property string text
    property Item area: parent
    readonly property bool showing: hovered && text !== ""
        && (Layers.openPopovers === 0 || Layers.popoverAround(area) !== null)

    function claim() {
        let inner = Layers.tip?.area
        while (inner && inner !== area)
            inner = inner.parent
        if (!inner)
            Layers.tip = root
        Layers.tipPosition = point.scenePosition
    }

    onShowingChanged: {
        if (showing)
            claim()
        else if (Layers.tip === root)
            Layers.tip = null
    }
    onPointChanged: if (showing) claim()
}
