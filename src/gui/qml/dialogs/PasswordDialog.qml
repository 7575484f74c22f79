import QtQuick
import QtQuick.Layouts
import Zorv

Modal {
    id: root

    required property string question

    signal accepted(string password)

    title: "Password"
    iconName: "key"
    dialogWidth: 520
    dialogHeight: 240
    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton { text: "Confirm"; iconName: "check"; primary: true; onClicked: root.accepted(field.text) }
    ]

    ColumnLayout {
        anchors { left: parent.left; right: parent.right; margins: 2 * Theme.gap3; verticalCenter: parent.verticalCenter }
        spacing: Theme.gap3

        Paragraph { text: root.question; maximumLineCount: 4; elide: Text.ElideRight }
        TextField {
            id: field
            focus: true
            iconName: "lock"
            echoMode: TextInput.Password
            onAccepted: root.accepted(text)
            Accessible.name: "Password"
            Accessible.passwordEdit: true
        }
    }
}
