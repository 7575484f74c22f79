pragma Singleton
import QtQuick

// What floats above the pages. AppWindow provides the layers; they are zoomed with everything else.
QtObject {
    property Item modals
    property Item popovers
    property int openPopovers

    // The outermost open popover panel that holds `item`, or null.
    function popoverAround(item: Item): Item {
        let found = null
        for (let each = item; each; each = each.parent) {
            if (each.objectName === "popover")
                found = each
        }
        return found
    }

    // The Tip under the pointer, and the pointer in scene coordinates.
    property QtObject tip
    property point tipPosition
}
