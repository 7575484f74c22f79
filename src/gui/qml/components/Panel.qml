import QtQuick
import QtQuick.Templates as T
import Zorv

// A padded Surface that is as large as its one child, unless it is given a size.
T.Pane {
    id: root

    property alias tone: surface.tone
    property alias radius: surface.radius
    readonly property alias foreground: surface.foreground

    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding
    padding: Theme.gap3

    // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
    background: Surface { id: surface; radius: Theme.round2 } // qmllint disable deferred-property-id
}
