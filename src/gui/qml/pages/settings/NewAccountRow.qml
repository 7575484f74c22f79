import QtQuick
import QtQuick.Layouts
import Zorv

AccountPanel {
    id: root

    required property AccountSettingsModel model
    property string kind: "microsoft"

    objectName: "newAccount"
    Component.onCompleted: accountId.forceActiveFocus()

    Select {
        objectName: "accountKind"
        framed: true
        value: root.kind
        options: [{ value: "microsoft", label: "Microsoft", leading: logo }, ...root.model.pluginKinds]
        onChosen: kind => root.kind = kind
        Layout.preferredWidth: 150

        Component { id: logo; MicrosoftLogo {} }
    }
    TextField {
        id: accountId
        placeholderText: "Enter account ID"
        onTextEdited: {
            const position = cursorPosition
            text = root.model.sanitizedId(text)
            cursorPosition = position
        }
        onAccepted: save.clicked()

        Tip { text: "Unique identifier for the account. Can be whatever you want." }
    }
    Button {
        id: save
        text: "Save"
        iconName: "check"
        tone: Tone.primary
        implicitWidth: 110
        onClicked: root.model.add(root.kind, accountId.text)
    }
    IconButton {
        iconName: "delete"
        tip: "Discard"
        implicitWidth: Theme.inputHeight
        onClicked: root.model.adding = false
    }
}
