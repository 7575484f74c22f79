import QtQuick
import QtQuick.Layouts
import Zorv

// Where one instance is played: its actions, and its files, content or console.
ColumnLayout {
    id: root

    required property string instanceId
    property string tab: "InstanceFilesView"
    property string log // The stored log that the console opens on, if the instance has it.

    spacing: 0

    InstanceHeader { instanceId: root.instanceId; Layout.fillWidth: true; Layout.rightMargin: Theme.gap3 }
    Tabs {
        objectName: "instanceTabs"
        padding: Theme.gap
        value: root.tab
        options: [
            { value: "InstanceFilesView", label: "Info", icon: "info" },
            { value: "InstanceContent", label: "Content", icon: "honeycomb" },
            { value: "InstanceConsole", label: "Console", icon: "text" }
        ]
        onChosen: value => root.tab = value

        Layout.fillWidth: true
        Layout.leftMargin: Theme.gap2 - padding
        Layout.rightMargin: Theme.gap2 - padding
    }
    Divider { Layout.fillWidth: true }
    LazyView {
        view: ({ component: root.tab, properties: root.tab === "InstanceConsole" ? { instanceId: root.instanceId, initialLog: root.log } : { instanceId: root.instanceId } })

        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
