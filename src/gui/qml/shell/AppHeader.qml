import QtQuick
import QtQuick.Layouts
import Zorv

Rectangle {
    objectName: "header"
    height: Theme.navbarHeight
    color: Theme.navbar

    RowLayout {
        anchors { fill: parent; leftMargin: Theme.gap / 2; rightMargin: Theme.gap2 }
        spacing: 0

        IconButton { iconName: "arrow_left"; enabled: Front.canGoBack; onClicked: Front.goBack(); Accessible.name: "Back" }
        IconButton { iconName: "arrow_right"; enabled: Front.canGoForward; onClicked: Front.goForward(); Accessible.name: "Forward" }
        Divider { implicitHeight: 18; color: Theme.itemBorder; Layout.leftMargin: 4; Layout.rightMargin: Theme.gap3 }
        Label { text: Front.launcherVersion; color: "#5C616C"; font.pixelSize: Theme.font0; Layout.fillWidth: true }
        AccountSelector {}
        NotificationBell { Layout.leftMargin: Theme.gap }
    }
    Divider { anchors.bottom: parent.bottom; width: parent.width }

    // Back and forward by Alt and the arrows, as in a browser.
    Shortcut { sequence: "Alt+Left"; enabled: Front.canGoBack; onActivated: Front.goBack() }
    Shortcut { sequence: "Alt+Right"; enabled: Front.canGoForward; onActivated: Front.goForward() }
}
