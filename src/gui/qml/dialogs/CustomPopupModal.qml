pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// A dialog that a plugin has described.
Modal {
    title: popup.title
    iconName: popup.iconName
    buttons: Repeater {
        model: popup.buttons

        ModalButton {
            required property var modelData
            required property int index

            text: modelData.title
            iconName: modelData.icon
            primary: modelData.active
            onClicked: popup.press(index)
        }
    }

    CustomPopupModel { id: popup }
    ControlList { anchors.fill: parent; controls: popup.controls }
}
