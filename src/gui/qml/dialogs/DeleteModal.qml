import QtQuick
import Zorv

Modal {
    id: root

    required property bool isTemplate

    title: isTemplate ? "Delete template forever" : "Delete instance forever"
    iconName: "trash"
    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton {
            text: "Confirm"
            iconName: "check"
            primary: true
            enabled: deletion.question !== ""
            onClicked: deletion.confirm()
        }
    ]

    DeletionModel { id: deletion }

    DialogText { text: deletion.question }
}
