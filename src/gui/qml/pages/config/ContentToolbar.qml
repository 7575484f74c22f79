import QtQuick
import QtQuick.Layouts
import Zorv

// The filters and actions of the content tab. Where it is narrow, the buttons show only their icons.
Item {
    id: root

    required property ContentModel model
    required property bool canUpdate

    readonly property bool narrow: width < 860
    readonly property var types: ["mod", "resource_pack", "datapack", "plugin", "shader", "modpack"]

    component Filter: Select {
        framed: true
        popupWidth: Math.max(width, 170)
        Layout.preferredWidth: 140
        Accessible.description: text
    }
    component Action: Button {
        required property string label
        required property bool iconOnly

        text: iconOnly ? "" : label
        tip: iconOnly ? label : ""
        tone: Tone.primary
    }

    implicitHeight: Theme.inputHeight

    RowLayout {
        anchors.fill: parent
        spacing: 6

        Filter {
            options: [{ value: ContentModel.Configured, label: "Configured", icon: "gear" },
                      { value: ContentModel.Dependencies, label: "Dependencies", icon: "scale" },
                      { value: ContentModel.All, label: "All", icon: "asterisk" }]
            value: root.model.origin
            onChosen: origin => root.model.origin = origin
            Accessible.name: "Filter"
        }
        Filter {
            options: [{ value: "", label: "Any Type", icon: "asterisk" },
                      ...root.types.map(type => ({ value: type, label: Assets.packageTypeName(type), icon: Assets.packageTypeIcon(type) }))]
            value: root.model.type
            onChosen: type => root.model.type = type
            Accessible.name: "Type"
        }
        SearchBar {
            text: root.model.search
            placeholderText: "Search configured and installed content..."
            onTextEdited: root.model.search = text
            Layout.fillWidth: true
            Layout.preferredWidth: 300
        }
        Action { label: "Browse for Packages"; iconName: "search"; iconOnly: root.narrow; onClicked: root.model.browse() }
        Action {
            visible: root.canUpdate
            label: "Update Packages"
            iconName: "cycle"
            iconOnly: root.narrow
            onClicked: root.model.updatePackages()
        }
    }
}
