import QtQuick
import QtQuick.Layouts
import Zorv

AccountPanel {
    id: root

    required property string accountId
    required property string username
    required property bool loggedIn
    required property string accountUuid

    signal logInRequested()
    signal logOutRequested()
    signal deleteRequested()

    objectName: "account:" + accountId
    uuid: accountUuid

    Column {
        spacing: 2
        Layout.fillWidth: true

        Label { width: parent.width; text: root.username || root.accountId; font.bold: true }
        Label {
            width: parent.width
            text: root.loggedIn ? root.accountId : "Logged out"
            color: Theme.fg3
            font.pixelSize: Theme.font0
        }
    }
    Button {
        text: root.loggedIn ? "Log out" : "Log in"
        iconName: root.loggedIn ? "logout" : "login"
        tone: root.loggedIn ? Tone.item : Tone.primary
        implicitWidth: 110
        onClicked: root.loggedIn ? root.logOutRequested() : root.logInRequested()
    }
    ActionMenu {
        alignRight: true
        popupWidth: 128
        readonly property var deletion: ({ value: "delete", label: "Delete", icon: "trash" })
        readonly property var copy: ({ value: "copy", label: "Copy UUID", icon: "copy" })

        options: root.uuid ? [deletion, copy] : [deletion]
        onChosen: action => {
            open = false // After a deletion this row shows the next account.
            action === "delete" ? root.deleteRequested() : Desktop.copy(root.uuid)
        }
    }
}
