import QtQuick
import QtQuick.Layouts
import Zorv

Modal {
    id: root

    required property string initialTab // "general" or "accounts".
    property string tab: initialTab

    title: Tr.text(Messages.Settings)
    iconName: "gear"
    dialogWidth: 1000
    dialogHeight: 750
    buttons: [
        CancelButton { text: Tr.text(Messages.Cancel); onClicked: root.closeRequested() },
        ModalButton { text: Tr.text(Messages.Save); iconName: "check"; primary: model.edited; onClicked: model.save() }
    ]

    SettingsModel { id: model; onSaved: root.closeRequested() }

    ColumnLayout {
        id: sidebar
        width: 200
        height: parent.height
        spacing: 6

        VerticalTabs {
            objectName: "settingsTabs"
            value: root.tab
            options: [
                { value: "general", label: Tr.text(Messages.General), icon: "gear" },
                { value: "accounts", label: Tr.text(Messages.Accounts), icon: "multiple_users" },
                { value: "plugins", label: Tr.text(Messages.Plugins), icon: "jigsaw" },
                { value: "logs", label: Tr.text(Messages.Logs), icon: "text" },
                { value: "about", label: Tr.text(Messages.About), icon: "info" }
            ]
            onChosen: tab => root.tab = tab
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        SideAction {
            text: Tr.text(Messages.OpenDataFolder)
            iconName: "folder"
            onClicked: model.openDataFolder()
        }
        SideAction {
            text: Tr.text(Messages.OpenConfigFolder)
            iconName: "gear"
            onClicked: model.openConfigFolder()
        }
        SideAction {
            text: Tr.text(Messages.RestartOnboarding)
            iconName: "refresh"
            onClicked: model.restartOnboarding()
            Layout.bottomMargin: Theme.gap2
        }
    }
    Divider { id: divider; anchors.left: sidebar.right; height: parent.height }
    Loader {
        anchors { left: divider.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        sourceComponent: ({ general, accounts, plugins, logs, about })[root.tab]
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component { id: general; GeneralSettings { settings: model } }
    // qmllint enable unqualified
    Component { id: accounts; AccountSettings {} }
    Component { id: plugins; PluginSettings {} }
    Component { id: logs; LogSettings {} }
    Component { id: about; AboutSettings {} }

    component SideAction: TabButton {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.gap
        Layout.rightMargin: Theme.gap
        Accessible.role: Accessible.Button
    }
}
