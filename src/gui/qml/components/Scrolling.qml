import QtQuick
import Zorv

// Desktop scrolling for a Flickable: fixed wheel steps, page keys, and the focused item kept in view. A view
// that is a stop of the Tab key itself also scrolls with the arrows, Home and End.
WheelHandler {
    id: root

    required property Flickable view
    readonly property Item focused: view.Window.activeFocusItem

    function scrollBy(distance) {
        const top = view.originY - view.topMargin
        const bottom = view.originY + view.contentHeight + view.bottomMargin - view.height
        view.contentY = Math.round(Math.max(top, Math.min(bottom, view.contentY + distance)))
    }

    function handleKey(event) {
        const line = 3 * Theme.font
        const whole = view.contentHeight + view.height
        const steps = { [Qt.Key_PageDown]: 0.9 * view.height, [Qt.Key_PageUp]: -0.9 * view.height }
        if (view.activeFocusOnTab && focused === view)
            Object.assign(steps, { [Qt.Key_Down]: line, [Qt.Key_Up]: -line, [Qt.Key_End]: whole, [Qt.Key_Home]: -whole })
        event.accepted = steps[event.key] !== undefined
        if (event.accepted)
            scrollBy(steps[event.key])
    }

    function reveal(item) {
        let ancestor = item
        while (ancestor && ancestor !== view.contentItem)
            ancestor = ancestor.parent
        // Scrolling under a pressed pointer would lose the click.
        if (!ancestor || item.focusReason === Qt.MouseFocusReason || item.height > view.height)
            return
        const top = item.mapToItem(view, 0, 0).y
        scrollBy(Math.min(top, Math.max(0, top + item.height - view.height)))
    }

    parent: view
    target: null
    enabled: view.contentHeight + view.topMargin + view.bottomMargin > view.height
    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
    onWheel: event => scrollBy(-(event.pixelDelta.y || event.angleDelta.y * 0.75))
    onFocusedChanged: Qt.callLater(() => root?.reveal(focused)) // qmllint disable type
}
