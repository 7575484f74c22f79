import QtQuick
import Zorv

Modal {
    id: root

    property alias url: prompt.url
    property alias code: prompt.code

    title: "Microsoft Authentication"
    iconName: "lock"
    buttons: CancelButton { onClicked: root.closeRequested() }

    ScrollArea {
        anchors.fill: parent
        padding: Theme.gap3 + Theme.gap

        DeviceCodePrompt { id: prompt }
    }
}
