import QtQuick
import QtQuick.Layouts
import Zorv

// Floats over the cards and narrows them by type, loader and whether they are installed.
Surface {
    id: root

    required property VersionsModel model
    readonly property var typeIcons: ({ release: "check", snapshot: "lightning", old_beta: "scroll", old_alpha: "book" })
    readonly property var loaders: ["vanilla", "fabric", "forge", "neoforged", "quilt", "paper", "folia", "sponge"]

    component Filter: ColumnLayout {
        id: filter
        property alias title: title.text
        property alias iconName: title.iconName
        property var options: []
        property var value
        property var values

        signal chosen(var value)
        signal valuesChosen(var values)

        spacing: Theme.gap

        IconTitle { id: title }
        Select {
            id: select
            options: filter.options
            value: filter.value
            values: filter.values
            face: multiple && Tr.persian ? { label: `${values.length} مورد انتخاب شده` } : undefined
            tone: Tone.field
            Layout.fillWidth: true
            Accessible.name: title.text
            onChosen: value => filter.chosen(value)
            onValuesChosen: values => filter.valuesChosen(values)
        }
    }

    width: 260
    height: column.implicitHeight + 2 * Theme.gap3
    radius: Theme.round2

    Shadow { radius: root.radius }
    MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }

    ColumnLayout {
        id: column
        anchors { fill: parent; margins: Theme.gap3 }
        spacing: Theme.gap3

        Filter {
            title: Tr.text(Messages.VersionType)
            iconName: "tag"
            options: Object.entries(root.typeIcons).map(([type, icon]) => ({ value: type, label: Tr.versionType(type), icon }))
            values: root.model.types
            onValuesChosen: values => root.model.types = values
        }
        Filter {
            title: Tr.text(Messages.Loader)
            iconName: "box_highlight"
            options: root.loaders.map(id => ({ value: id, label: Assets.loaderName(id), picture: Assets.loaderPicture(id) }))
            values: root.model.loaders
            onValuesChosen: values => root.model.loaders = values
        }
        Filter {
            title: Tr.text(Messages.Show)
            iconName: "check"
            options: [
                { value: VersionsModel.AllVersions, label: Tr.text(Messages.AllVersions), icon: "grid" },
                { value: VersionsModel.InstalledOnly, label: Tr.text(Messages.InstalledOnly), icon: "check" },
                { value: VersionsModel.NotInstalled, label: Tr.text(Messages.NotInstalled), icon: "download" },
            ]
            value: root.model.installed
            onChosen: value => root.model.installed = value
        }
        Button {
            text: Tr.text(Messages.ResetFilters)
            iconName: "refresh"
            tone: Tone.item
            onClicked: root.model.resetFilters()
            Layout.fillWidth: true
        }
    }
}
