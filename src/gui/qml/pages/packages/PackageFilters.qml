import QtQuick
import QtQuick.Layouts
import Zorv

// The panel that narrows a search by loader, game version and category.
Item {
    id: root

    required property PackageBrowseModel search

    component Filter: FormSection {
        id: filter

        property alias options: select.options
        property alias values: select.values
        property alias loading: select.loading

        signal chosen(var values)

        color: Theme.fg3

        Select {
            id: select
            framed: true
            onValuesChosen: values => filter.chosen(values)

            Layout.fillWidth: true
            Accessible.name: "Filter by " + filter.title
        }
    }

    implicitWidth: 240

    PackageFiltersModel { id: choices }

    Surface { anchors.fill: sections }
    ScrollArea {
        id: sections
        width: root.width
        height: Math.min(implicitHeight, root.height)
        padding: Theme.gap3
        spacing: 0

        Filter {
            title: "Loaders"
            iconName: "box_highlight"
            loading: choices.loadingLoaders
            options: choices.loaderOptions
            values: Array.from(root.search.loaders)
            onChosen: loaders => root.search.loaders = loaders
        }
        Filter {
            title: "Minecraft Versions"
            iconName: "minecraft"
            loading: choices.loadingVersions
            options: choices.versionOptions
            values: Array.from(root.search.minecraftVersions)
            onChosen: versions => root.search.minecraftVersions = versions
        }
        Filter {
            title: "Categories"
            iconName: "tag"
            options: root.search.categoryOptions
            values: Array.from(root.search.categories)
            onChosen: categories => root.search.categories = categories
        }
        Button { text: "Reset Filters"; iconName: "refresh"; tone: Tone.item; onClicked: root.search.resetFilters(); Layout.fillWidth: true }
    }
}
