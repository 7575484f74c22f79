import QtQuick
import QtQuick.Layouts
import Zorv

Item {
    id: root

    required property string request
    property Component tab: descriptionTab

    PackageViewModel { id: shown; request: root.request }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PackageHeader { view: shown; bannerHeight: Math.min(160, Math.round(root.height / 5)); Layout.fillWidth: true }
        Divider { Layout.fillWidth: true }
        RowLayout {
            spacing: 0

            ColumnLayout {
                spacing: 0

                Tabs {
                    options: [{ value: descriptionTab, label: "Description", icon: "text" },
                              { value: versionsTab, label: "Versions", icon: "tag" },
                              { value: galleryTab, label: "Gallery", icon: "picture" }]
                    value: root.tab
                    onChosen: tab => root.tab = tab

                    Layout.fillWidth: true
                }
                Divider { Layout.fillWidth: true }
                Loader { objectName: "packageTab"; sourceComponent: root.tab; Layout.fillWidth: true; Layout.fillHeight: true }
            }
            Divider { Layout.fillHeight: true }
            PackageSidePanel {
                view: shown
                Layout.preferredWidth: Math.max(220, Math.min(320, Math.round(root.width * 0.3)))
                Layout.fillHeight: true
            }
        }
    }

    component Absent: Placeholder {
        required property PackageViewModel view
        required property string emptyText
        required property string emptyIcon

        anchors.fill: parent
        loading: !view.loaded && !failed
        failed: view.error !== ""
        text: view.loaded ? emptyText : ""
        iconName: failed ? "error" : emptyIcon
        detail: view.error
        detailTip: view.errorDetails
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component {
        id: descriptionTab

        Item {
            ScrollArea {
                anchors.fill: parent
                padding: Theme.gap3
                activeFocusOnTab: interactive
                Accessible.name: "Long description"

                Description { text: shown.description; html: shown.descriptionIsHtml }
            }
            Absent { visible: shown.description === ""; view: shown; emptyText: "No description provided"; emptyIcon: "text" }
        }
    }
    Component { id: versionsTab; PackageVersions { view: shown } }
    Component {
        id: galleryTab

        Item {
            ImageGallery {
                id: gallery
                anchors { fill: parent; margins: Theme.gap2 / 2 }
                images: shown.gallery
                columns: Math.max(1, Math.floor(width / 320))
            }
            Absent { visible: gallery.count === 0; view: shown; emptyText: "Gallery empty"; emptyIcon: "picture" }
        }
    }
    // qmllint enable unqualified
}
