import QtQuick
import QtQuick.Layouts
import Zorv

ScrollArea {
    padding: Theme.gap2
    spacing: Theme.gap

    AccountSettingsModel { id: settings }

    Skeleton { visible: settings.loading; implicitHeight: 64; Layout.fillWidth: true }
    Placeholder {
        visible: !settings.loading && !settings.adding && rows.count === 0
        failed: settings.failure !== ""
        iconName: failed ? "error" : "multiple_users"
        text: failed ? "Failed to load accounts" : "No accounts yet"
        detail: settings.failure || "Add an account to start playing."
        Layout.fillWidth: true
        Layout.topMargin: 2 * Theme.gap3
    }
    Repeater {
        id: rows
        model: settings.accounts

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        AccountRow {
            onLogInRequested: settings.logIn(accountId)
            onLogOutRequested: settings.logOut(accountId)
            onDeleteRequested: settings.remove(accountId)
        }
        // qmllint enable unqualified
    }
    Loader {
        visible: active
        active: settings.adding
        // qmllint disable unqualified
        sourceComponent: NewAccountRow { model: settings }
        // qmllint enable unqualified
        Layout.fillWidth: true
    }
    Button {
        visible: !settings.adding
        text: "Add Account"
        iconName: "plus"
        tone: rows.count === 0 ? Tone.primary : Tone.item
        implicitWidth: 180
        onClicked: settings.adding = true
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.gap
    }
}
