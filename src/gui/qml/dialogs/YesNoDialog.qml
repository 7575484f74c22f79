import QtQuick
import Zorv

Modal {
    id: root

    required property string question

    signal accepted()

    title: "Question"
    iconName: "question_mark"
    dialogWidth: 520
    dialogHeight: 240
    buttons: [
        CancelButton { text: "No"; onClicked: root.closeRequested() },
        ModalButton { text: "Yes"; iconName: "check"; primary: true; onClicked: root.accepted() }
    ]

    DialogText { text: root.question }
}
