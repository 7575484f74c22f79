import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorv

// Scrolls its children, which are laid out as a column. For long lists use ScrollList.
Flickable {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing
    property real padding

    implicitHeight: contentHeight
    contentHeight: column.implicitHeight + 2 * padding
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height
    pixelAligned: true
    clip: true

    T.ScrollBar.vertical: ScrollBar {}
    Keys.onPressed: event => scrolling.handleKey(event)

    Scrolling { id: scrolling; view: root }
    ColumnLayout {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: Math.max(1, implicitHeight) // A layout without height would not hand out its width.
        spacing: Theme.gap
    }
}
