import QtQuick
import QtQuick.Templates as T
import Zorv

// A GridView of equally wide columns that builds only the cells in view. Set `cellHeight`.
GridView {
    id: root

    property real minimumCellWidth: 240
    property int columns: Math.max(1, Math.floor(width / minimumCellWidth))

    cellWidth: Math.max(1, Math.floor((width - leftMargin - rightMargin) / columns))
    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    highlightMoveDuration: 0
    pixelAligned: true
    clip: true

    T.ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Keys.onPressed: event => scrolling.handleKey(event)

    Scrolling { id: scrolling; view: root }
    FocusRing { parent: root; visible: root.activeFocusOnTab && root.Window.activeFocusItem === root }
}
