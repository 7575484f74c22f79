import QtQuick
import Zorv

// An instance or template, or the card that creates one, as a row of HomeModel's cards shows it.
Card {
    id: root

    property bool creates
    property string itemIcon
    property string sourcePlugin
    property string gameSide // "client", "server" or empty
    property string loaderName
    property bool loaderMissing // No plugin provides it, so the game starts without it.
    property string gameVersion

    component Fact: Label {
        property alias iconName: icon.name

        visible: text !== ""
        height: Theme.tagHeight
        leftPadding: Theme.iconSize + 4
        color: Theme.fg2
        font.pixelSize: Theme.font0

        Icon { id: icon; height: parent.height; color: Theme.fg3 }
    }

    tip: root.loaderMissing ? Tr.text(Messages.LoaderNeedsPluginTip, { loader: root.loaderName }) : name.truncated ? text : ""
    tone: root.creates ? Tone.of(Theme.fg2, Theme.itemBorder, Tone.clear, Theme.item) : Tone.item

    Accessible.selected: selected

    ItemEmblem {
        id: emblem
        x: Theme.gap3
        anchors.verticalCenter: parent.verticalCenter
        width: 72
        height: 72
        icon: root.itemIcon
        pictureSize: 60
        symbol: root.creates ? "plus" : "box_dot"
        symbolSize: root.creates ? 26 : 32
        color: root.creates ? Theme.primaryText : Theme.fg2
    }
    Column {
        anchors { left: emblem.right; right: parent.right; verticalCenter: parent.verticalCenter }
        anchors { leftMargin: Theme.gap2; rightMargin: Theme.gap2 }

        Label {
            id: name
            width: parent.width - (source.active ? source.width : 0)
            height: Theme.tagHeight + 2
            text: root.text
            color: root.foreground
            font.bold: true
            Accessible.ignored: true
        }
        Item {
            visible: side.text !== "" || loader.text !== ""
            width: parent.width
            height: Theme.tagHeight

            Fact {
                id: side
                iconName: root.gameSide === "server" ? "server" : "controller"
                text: root.gameSide === "client" ? "Client" : root.gameSide === "server" ? "Server" : ""
            }
            Fact {
                id: loader
                anchors { left: parent.left; right: parent.right; leftMargin: side.text ? side.width + Theme.gap2 : 0 }
                iconName: root.loaderMissing ? "jigsaw" : "box_highlight"
                text: root.loaderMissing ? Tr.text(Messages.LoaderNeedsPlugin, { loader: root.loaderName }) : root.loaderName
                color: root.loaderMissing ? Theme.warningText : Theme.fg2
            }
        }
        Fact { width: parent.width; iconName: "tag"; text: Tr.minecraftVersion(root.gameVersion) }
    }
    Loader {
        id: source
        anchors { top: parent.top; right: parent.right; margins: Theme.gap }
        active: root.sourcePlugin !== ""

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        sourceComponent: IconChip {
            width: 28
            height: 28
            iconName: "jigsaw"

            Accessible.role: Accessible.Graphic
            Accessible.name: origin.text

            Tip { id: origin; text: `From the ${root.sourcePlugin} plugin` }
        }
        // qmllint enable unqualified
    }
}
