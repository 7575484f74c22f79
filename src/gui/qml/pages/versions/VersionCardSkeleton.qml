import QtQuick
import Zorv

// A VersionCard that is still loading.
Surface {
    objectName: "version placeholder"
    height: 224
    radius: Theme.round2
    tone: Tone.of(Theme.fg, Theme.panelBorder, Tone.clear)

    Skeleton { id: emblem; x: Theme.gap3; y: 23; width: 46; height: 46 }
    Column {
        anchors { left: emblem.right; leftMargin: Theme.gap3; verticalCenter: emblem.verticalCenter }
        spacing: Theme.gap2

        Skeleton { width: 130; height: 14 }
        Skeleton { width: 90; height: 10 }
    }
    Skeleton { anchors { left: emblem.left; verticalCenter: action.verticalCenter } width: 84; height: 20 }
    Skeleton { id: action; anchors { right: parent.right; bottom: parent.bottom; margins: Theme.gap3 } width: 76; height: 30 }
}
