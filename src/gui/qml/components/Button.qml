import QtQuick
import Zorv

// An icon or picture and a label, centred. Flat unless it is given a tone.
Pressable {
    id: root

    property string iconName
    property string picture
    property real iconSize: Theme.iconSize
    property bool bold
    property bool busy // Shows a spinner in the icon's place.
    property int alignment: Qt.AlignHCenter
    property color color: enabled ? foreground : Theme.disabled
    readonly property alias truncated: label.truncated

    implicitHeight: Theme.inputHeight
    horizontalPadding: Theme.gap2
    spacing: 6
    tip: truncated ? text : ""
    disabledTone: Qt.colorEqual(tone.border, Tone.clear) ? tone : Tone.disabled
    opacity: down ? 0.75 : 1

    // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: symbol.width + (symbol.width && label.text ? root.spacing : 0)
                       + Math.ceil(label.implicitWidth)

        Row {
            x: root.alignment === Qt.AlignHCenter ? Math.round((parent.width - width) / 2) : 0
            height: parent.height
            spacing: root.spacing

            Loader {
                id: symbol
                anchors.verticalCenter: parent.verticalCenter
                visible: sourceComponent !== null
                width: sourceComponent ? root.iconSize : 0
                height: root.iconSize
                sourceComponent: root.busy ? spinner : root.picture ? picture : root.iconName ? icon : null
            }
            Label {
                id: label

                readonly property real room: root.availableWidth - (symbol.width ? symbol.width + root.spacing : 0)

                width: Math.max(0, Math.min(Math.ceil(implicitWidth), room))
                height: parent.height
                visible: text !== "" && room > 0 // A text without any width is not elided.
                text: root.text
                color: root.color
                font.bold: root.bold
                Accessible.ignored: true
            }
        }
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component { id: spinner; Spinner { size: root.iconSize; color: root.color } }
    Component { id: picture; Picture { source: root.picture; radius: 3 } }
    Component { id: icon; Icon { name: root.iconName; size: root.iconSize; color: root.color } }
    // qmllint enable unqualified
}
