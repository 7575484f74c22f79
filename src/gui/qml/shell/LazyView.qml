import QtQuick
import Zorv

// Shows `view`, a { component, properties }, and builds it afresh whenever that is set.
Loader {
    id: root

    required property var view
    property int arrivalReason: -1

    // A control that took the player here may have gone with the old page or been hidden; the keyboard then
    // carries on in the new page, not from the top of the window. The old page's focus falls back to this view.
    function keepFocus() {
        const focused = Window.activeFocusItem
        if (item && (!focused || focused === Window.contentItem || focused === root || !focused.visible))
            Forms.firstControl(item)?.forceActiveFocus(arrivalReason)
    }

    onLoaded: if (arrivalReason >= 0) Qt.callLater(keepFocus) // qmllint disable type

    onViewChanged: {
        // Who came by keyboard gets the ring in the new page; the first page takes nothing.
        if (item)
            arrivalReason = Forms.carriedReason(Window.activeFocusItem?.focusReason ?? Qt.OtherFocusReason)
        source = ""
        if (view.component)
            setSource(view.component + ".qml", view.properties)
    }
}
