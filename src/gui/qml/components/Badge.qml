import QtQuick
import Zorv

// A small pill: an optional icon or picture, then an optional text.
Surface {
    id: root

    property string text
    property string iconName
    property string picture
    property bool bold
    property bool busy // Shows a spinner in the icon's place.
    property alias tip: tip.text

    implicitWidth: Math.max(implicitHeight, Math.ceil(row.implicitWidth) + 2 * Theme.gap)
    implicitHeight: Theme.tagHeight
    tone: Tone.item

    Tip { id: tip }

    Row {
        id: row
        anchors.centerIn: parent
        height: parent.height
        spacing: Theme.gap

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            visible: active
            active: root.busy || root.picture !== ""
            sourceComponent: root.busy ? spinner : picture

            // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
            // qmllint disable unqualified
            Component { id: spinner; Spinner { size: Theme.smallIconSize; color: root.foreground } }
            Component { id: picture; Picture { width: 14; height: 14; source: root.picture } }
            // qmllint enable unqualified
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: name !== "" && !root.busy
            name: root.iconName
            size: Theme.smallIconSize
            color: root.foreground
        }
        Label {
            height: parent.height
            visible: text !== ""
            text: root.text
            color: root.foreground
            font.pixelSize: Theme.font0
            font.bold: root.bold
        }
    }
}
