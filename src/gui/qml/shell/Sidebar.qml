import QtQuick
import QtQuick.Layouts
import Zorv

Rectangle {
    component Entry: IconButton {
        property var pages: []
        readonly property bool current: pages.includes(Front.pageComponent)

        implicitWidth: 40
        iconSize: 20
        radius: Theme.round2
        tone: current ? Tone.of(Theme.primaryText, Theme.faded(Theme.primaryText, 0.35), Theme.primaryBg)
                      : Tone.of(hovered ? Theme.fg : Theme.fg2, Tone.clear, Tone.clear, Theme.itemHover)

        Layout.alignment: Qt.AlignHCenter
        Accessible.selected: current
    }

    objectName: "sidebar"
    width: 64
    color: Theme.sidebar

    ColumnLayout {
        anchors { fill: parent; topMargin: 12; bottomMargin: 12 }
        spacing: Theme.gap2

        Entry { iconName: "home"; tip: Tr.text(Messages.Home); pages: ["HomePage", "InstancePage"]; onClicked: Front.viewHome() }
        Entry {
            iconName: "honeycomb"
            tip: Tr.text(Messages.Packages)
            pages: ["PackageBrowsePage", "PackageViewPage"]
            onClicked: Front.browsePackages()
        }
        Entry { iconName: "download"; tip: Tr.text(Messages.Versions); pages: ["VersionsPage"]; onClicked: Front.viewVersions() }
        Item { Layout.fillWidth: true; Layout.fillHeight: true }
        Entry { iconName: "gear"; tip: Tr.text(Messages.Settings); onClicked: Front.openSettings("general") }
    }
    Divider { anchors.right: parent.right; height: parent.height }
}
