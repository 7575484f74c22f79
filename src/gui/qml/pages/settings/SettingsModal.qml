import QtQuick
import QtQuick.Layouts
import Zorv

Modal {
    id: root

    required property string initialTab // "general" or "accounts".
    property string tab: initialTab

    title: Tr.text("Settings", "تنظیمات")
    iconName: "gear"
    dialogWidth: 1000
    dialogHeight: 750
    buttons: [
        CancelButton { text: Tr.text("Cancel", "لغو"); onClicked: root.closeRequested() },
        ModalButton { text: Tr.text("Save", "ذخیره"); iconName: "check"; primary: model.edited; onClicked: model.save() }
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
                { value: "general", label: Tr.text("General", "عمومی"), icon: "gear" },
                { value: "accounts", label: Tr.text("Accounts", "حساب‌ها"), icon: "multiple_users" },
                { value: "plugins", label: Tr.text("Plugins", "افزونه‌ها"), icon: "jigsaw" },
                { value: "logs", label: Tr.text("Logs", "لاگ‌ها"), icon: "text" },
                { value: "about", label: Tr.text("About", "درباره"), icon: "info" }
            ]
            onChosen: tab => root.tab = tab
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        SideAction {
            text: Tr.text("Open Data Folder", "باز کردن پوشهٔ داده")
            iconName: "folder"
            onClicked: model.openDataFolder()
        }
        SideAction {
            text: Tr.text("Open Config Folder", "باز کردن پوشهٔ پیکربندی")
            iconName: "gear"
            onClicked: model.openConfigFolder()
        }
        SideAction {
            text: Tr.text("Restart Onboarding", "شروع دوبارهٔ راه‌اندازی")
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
