import QtQuick
import QtQuick.Layouts
import Zorv

// The New menu and the filters of the home page.
RowLayout {
    id: root

    required property HomeModel model
    readonly property bool cramped: width < 800

    spacing: Theme.gap

    PluginButtons { id: extras; location: PluginButtons.AddTemplateOrInstance }

    ActionMenu {
        label: "New"
        iconName: "plus"
        hideArrow: false
        tone: Tone.primary
        popupWidth: 200
        options: [
            { value: "instance", label: "Instance", icon: "box_dot" },
            { value: "template", label: "Template", icon: "diagram" },
            { value: "import", label: "Import Instance", icon: "download" },
            { value: "migrate", label: "Migrate Instances", icon: "shuffle" },
            ...extras.options
        ]
        onChosen: value => extras.press(value) || root.model.add(value)

        Layout.preferredWidth: root.cramped ? implicitWidth : 180
    }
    Tabs {
        padding: 0
        value: root.model.showsTemplates
        options: [
            { value: false, label: "Instances", icon: "box_dot" },
            { value: true, label: "Templates", icon: "diagram" }
        ]
        onChosen: value => root.model.showsTemplates = value

        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.maximumWidth: implicitWidth
    }
    Item { Layout.fillWidth: true }
    SearchBar {
        placeholderText: "Search"
        text: root.model.search
        onTextEdited: root.model.search = text

        Layout.minimumWidth: 90
        Layout.preferredWidth: root.cramped ? 100 : 300
        Layout.maximumWidth: 300
    }
    Tabs {
        objectName: "sides"
        padding: 0
        value: root.model.clientOnly
        options: [{ value: false, label: "All", icon: "asterisk" }, { value: true, label: "Client", icon: "controller" }]
        onChosen: value => root.model.clientOnly = value

        Layout.fillWidth: true
        Layout.minimumWidth: 135
        Layout.maximumWidth: implicitWidth
    }
}
