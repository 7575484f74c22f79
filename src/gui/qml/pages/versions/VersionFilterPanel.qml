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
        property alias title: title.text
        property alias iconName: title.iconName
        property alias select: select

        spacing: Theme.gap

        IconTitle { id: title }
        Select {
            id: select
            face: multiple && Tr.persian ? { label: `${values.length} مورد انتخاب شده` } : undefined
            tone: Tone.field
            Layout.fillWidth: true
            Accessible.name: title.text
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
            title: Tr.text("Version type", "نوع نسخه")
            iconName: "tag"
            select.options: Object.entries(root.typeIcons).map(([type, icon]) => ({ value: type, label: Tr.versionType(type), icon }))
            select.values: root.model.types
            select.onValuesChosen: values => root.model.types = values
        }
        Filter {
            title: Tr.text("Loader", "لودر")
            iconName: "box_highlight"
            select.options: root.loaders.map(id => ({ value: id, label: Assets.loaderName(id), picture: Assets.loaderPicture(id) }))
            select.values: root.model.loaders
            select.onValuesChosen: values => root.model.loaders = values
        }
        Filter {
            title: Tr.text("Show", "نمایش")
            iconName: "check"
            select.options: [
                { value: 0, label: Tr.text("All versions", "همهٔ نسخه‌ها"), icon: "grid" },
                { value: 1, label: Tr.text("Installed only", "فقط نصب‌شده‌ها"), icon: "check" },
                { value: 2, label: Tr.text("Not installed", "نصب نشده"), icon: "download" },
            ]
            select.value: root.model.installed
            select.onChosen: value => root.model.installed = value
        }
        Button {
            text: Tr.text("Reset filters", "بازنشانی فیلترها")
            iconName: "refresh"
            tone: Tone.item
            onClicked: root.model.resetFilters()
            Layout.fillWidth: true
        }
    }
}
