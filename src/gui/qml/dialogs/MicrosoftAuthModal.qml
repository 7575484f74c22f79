import QtQuick
import Zorv

Modal {
    id: root

    // Passed on, not aliased: Qt 6.8 takes a required property set through an alias for one left unset.
    required property string url
    required property string code

    title: "Microsoft Authentication"
    iconName: "lock"
    buttons: CancelButton { onClicked: root.closeRequested() }

    ScrollArea {
        anchors.fill: parent
        padding: Theme.gap3 + Theme.gap

        DeviceCodePrompt {
            url: root.url
            code: root.code
        }
    }
}
