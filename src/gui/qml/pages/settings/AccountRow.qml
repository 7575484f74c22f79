import QtQuick
import QtQuick.Layouts
import Zorv

AccountPanel {
    id: root

    required property var account // { id, username, uuid, loggedIn }

    signal logInRequested()
    signal logOutRequested()
    signal deleteRequested()

    objectName: "account:" + account.id
    uuid: account.uuid

    Column {
        spacing: 2
        Layout.fillWidth: true

        Label { width: parent.width; text: root.account.username || root.account.id; font.bold: true }
        Label {
            width: parent.width
            text: root.account.loggedIn ? root.account.id : "Logged out"
            color: Theme.fg3
            font.pixelSize: Theme.font0
        }
    }
    Button {
        text: root.account.loggedIn ? "Log out" : "Log in"
        iconName: root.account.loggedIn ? "logout" : "login"
        tone: root.account.loggedIn ? Tone.item : Tone.primary
        implicitWidth: 110
        onClicked: root.account.loggedIn ? root.logOutRequested() : root.logInRequested()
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
