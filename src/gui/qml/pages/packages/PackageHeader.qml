import QtQuick
import QtQuick.Layouts
import Zorv

// The top of a package's page: banner, icon, name, repository, loaders and summary.
ColumnLayout {
    id: root

    required property PackageViewModel view
    required property real bannerHeight
    readonly property var header: view.header
    readonly property var repository: view.repository

    spacing: 0

    Layout.fillHeight: false

    PictureItem {
        visible: source !== ""
        source: root.header.banner
        crop: true
        zoom: Theme.zoom

        Layout.fillWidth: true
        Layout.preferredHeight: root.bannerHeight
    }

    RowLayout {
        spacing: Theme.gap3
        Layout.margins: Theme.gap3

        PackageIcon { address: root.header.icon; size: 56; Layout.preferredWidth: size; Layout.preferredHeight: size }
        ColumnLayout {
            spacing: Theme.gap

            Flow {
                id: titles
                spacing: Theme.gap
                Layout.fillWidth: true

                Heading { width: Math.min(implicitWidth, titles.width); height: Theme.tagHeight; rightPadding: Theme.gap; text: root.header.title }
                Badge {
                    readonly property color fill: root.repository?.color ?? Theme.item

                    objectName: "repositoryBadge"
                    visible: root.repository !== undefined
                    text: root.repository?.label ?? ""
                    picture: root.repository?.picture ?? ""
                    iconName: picture ? "" : "box"
                    tone: Tone.of(root.repository?.textColor ?? Theme.fg, root.repository?.color ?? Theme.itemBorder, fill)
                }
                LoaderTags { loaders: root.header.loaders }
                PackageFlagTags { flags: root.header.flags ?? [] }
            }
            Paragraph { text: root.header.summary; color: Theme.fg2; maximumLineCount: 2; elide: Text.ElideRight }
        }
    }
}
