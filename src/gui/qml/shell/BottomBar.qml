import QtQuick
import Zorv

Rectangle {
    objectName: "bottomBar"
    height: Theme.footerHeight
    color: Theme.footer

    RunningGamesBar { width: parent.width / 3; height: parent.height }
    Divider { width: parent.width }
}
