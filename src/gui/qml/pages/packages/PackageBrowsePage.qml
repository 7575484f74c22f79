import QtQuick
import QtQuick.Layouts
import Zorv

Item {
    id: root

    // The filters to start with; both are empty without a preset.
    required property var minecraftVersions
    required property string loader

    PackageBrowseModel {
        id: browse
        minecraftVersions: root.minecraftVersions
        loaders: root.loader ? [root.loader] : []
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !browse.withoutRepositories
        spacing: 0

        PackageSearchControls { id: controls; search: browse; Layout.fillWidth: true; Layout.margins: Theme.gap2 }
        Divider { Layout.fillWidth: true }
        RowLayout {
            spacing: 0

            Loader {
                active: controls.filtersOpen
                visible: active
                // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
                // qmllint disable unqualified
                sourceComponent: PackageFilters { search: browse }
                // qmllint enable unqualified

                Layout.fillHeight: true
                Layout.margins: Theme.gap2
                Layout.rightMargin: 0
            }
            PackageResults { search: browse; Layout.fillWidth: true; Layout.fillHeight: true }
        }
        Divider { Layout.fillWidth: true }
        Pager {
            page: browse.page
            pageCount: browse.pageCount
            onChosen: page => browse.page = page

            Layout.alignment: Qt.AlignHCenter
            Layout.margins: Theme.gap
        }
    }

    Placeholder {
        anchors.fill: parent
        visible: browse.withoutRepositories
        iconName: "honeycomb"
        text: "No package repositories available from plugins. Please install a plugin that provides package repositories."
    }
}
