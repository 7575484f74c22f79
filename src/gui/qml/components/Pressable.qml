import QtQuick
import QtQuick.Templates as T
import Zorv

// The base of everything that is pressed: pointer, Enter and Space, focus ring, hand cursor and tip.
T.AbstractButton {
    id: root

    property string tip
    property var tone: Tone.flat
    property var disabledTone: tone
    property bool selected
    property real radius: Theme.round
    readonly property alias foreground: surface.foreground

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
    background: Surface { // qmllint disable deferred-property-id
        id: surface
        tone: root.enabled ? root.tone : root.disabledTone
        hovered: root.hovered && root.enabled
        selected: root.selected
        radius: root.radius
    }

    Accessible.role: Accessible.Button
    Accessible.name: text || tip
    Accessible.description: tip
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // In an item of its own: a handler on the button would make it answer every mouse button.
    Item {
        anchors.fill: parent
        z: -1

        Tip { text: root.tip; area: root; cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
    Loader {
        anchors.fill: parent
        z: 1
        active: root.visualFocus
        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        sourceComponent: FocusRing { radius: Math.max(0, root.radius - inset) }
        // qmllint enable unqualified
    }
}
