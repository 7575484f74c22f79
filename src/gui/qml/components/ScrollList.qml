import QtQuick
import QtQuick.Templates as T
import Zorv

// A ListView that builds only the rows in view. `rowWidth` leaves room for the scroll bar.
ListView {
    id: root

    readonly property real rowWidth: width - leftMargin - rightMargin - (bar.visible ? bar.width : 0)
    property var keyHandler // Sees a key first, and accepts it to keep it from scrolling.

    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    highlightMoveDuration: 0
    pixelAligned: true
    clip: true

    T.ScrollBar.vertical: ScrollBar { id: bar }
    Accessible.role: Accessible.List
    Keys.onPressed: event => {
        event.accepted = false
        if (keyHandler)
            keyHandler(event)
        if (!event.accepted)
            scrolling.handleKey(event)
    }

    Scrolling { id: scrolling; view: root }
    FocusRing { parent: root; visible: root.activeFocusOnTab && root.Window.activeFocusItem === root }
}
