import QtQuick
import Zorv

Rectangle {
    objectName: "bottomBar"
    height: Theme.footerHeight
    color: Theme.footer

    RunningGamesBar { width: parent.width / 3; height: parent.height }
    Footer { anchors.centerIn: parent }
    TaskIndicator {
        anchors { right: parent.right; rightMargin: Theme.gap2; verticalCenter: parent.verticalCenter }
        width: Math.min(240, parent.width / 3)
    }
    Divider { width: parent.width }
}
