import QtQuick
import Zorv

Modal {
    id: root

    required property bool isTemplate

    title: isTemplate ? "Delete template forever" : "Delete instance forever"
    iconName: "trash"
    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton { text: "Confirm"; iconName: "check"; primary: true; onClicked: deletion.confirm() }
    ]

    DeletionModel { id: deletion }

    DialogText {
        text: root.isTemplate
              ? "Are you sure you want to delete this template? This action cannot be undone. "
                + "Make sure that no instances are using this template before deleting it."
              : "Are you sure you want to delete this instance and all its files? This action cannot be undone."
    }
}
