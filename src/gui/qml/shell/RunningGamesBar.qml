import QtQuick
import Zorv

// A square for each running game, which leads to its instance.
Row {
    objectName: "runningGames"
    leftPadding: 18
    spacing: 6
    clip: true

    RunningGamesModel { id: running }

    Repeater {
        model: running.games

        IconButton {
            required property var modelData

            anchors.verticalCenter: parent?.verticalCenter
            implicitWidth: 28
            iconSize: 24
            picture: Assets.iconSource(modelData.icon)
            tip: modelData.instanceId
            onClicked: Front.viewInstance(modelData.instanceId)
        }
    }
}
