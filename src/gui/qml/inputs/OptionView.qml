import QtQuick
import Zorv

// An option's symbol, label and trailing part, each end in a square cell. An option without a symbol among
// some with one keeps the cell empty, so that all labels start in line.
Item {
    id: root

    required property var option
    property color color: Theme.fg
    property bool bold
    property bool showsTrailing: true
    property bool symbolColumn: hasSymbol

    readonly property bool hasSymbol: Options.hasSymbol(option)
    readonly property real cell: Theme.inputHeight
    readonly property real start: symbolColumn ? cell : label.text ? Theme.gap2 : 0

    implicitWidth: start + Math.ceil(label.implicitWidth) + trailing.width
    implicitHeight: cell

    Loader {
        readonly property var option: root.option

        x: (root.cell - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        active: root.hasSymbol
        sourceComponent: option.leading ?? (option.picture ? picture : icon)
    }
    Label {
        id: label
        anchors { fill: parent; leftMargin: root.start; rightMargin: trailing.width }
        horizontalAlignment: root.symbolColumn ? Text.AlignLeft : Text.AlignHCenter
        text: root.option.label ?? ""
        color: root.color
        font.bold: root.bold
        Accessible.ignored: true
    }
    Item {
        id: trailing
        anchors.right: parent.right
        width: extra.active ? root.cell : root.showsTrailing ? Theme.gap2 : 0
        height: parent.height

        Loader {
            id: extra

            readonly property var option: root.option

            anchors.centerIn: parent
            active: root.showsTrailing && Boolean(option.trailing)
            sourceComponent: option.trailing ?? null
        }
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component { id: icon; Icon { name: root.option.icon ?? ""; color: root.color } }
    Component {
        id: picture
        Picture { width: Theme.iconSize; height: Theme.iconSize; radius: 3; source: root.option.picture ?? "" }
    }
    // qmllint enable unqualified
}
