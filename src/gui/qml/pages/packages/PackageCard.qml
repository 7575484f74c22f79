import QtQuick
import QtQuick.Layouts
import Zorv

// A found package, which leads to its page. What the search told of it is shown until its details have come.
Loader {
    id: root

    required property string request
    property var preview
    readonly property var card: details.card ?? preview

    sourceComponent: card ? face : skeleton

    PackageCardModel { id: details; request: root.request }

    Component { id: skeleton; PackageCardSkeleton {} }
    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component {
        id: face

        Card {
            objectName: "packageCard"
            tone: Tone.of(Theme.fg, hovered ? Theme.itemBorder : Theme.panelBorder, Tone.clear, Theme.item)
            onClicked: Front.viewPackage(root.request)

            Accessible.name: root.card.name

            Surface {
                id: banner
                width: parent.width
                height: 110
                radius: Theme.round2
                tone: Tone.of(Theme.fg, Tone.clear, Theme.itemHover)

                PictureItem { anchors.fill: parent; source: root.card.picture; radius: banner.radius; crop: true; zoom: Theme.zoom }
            }

            ColumnLayout {
                anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: parent.bottom; margins: Theme.gap2 }
                spacing: Theme.gap

                Row {
                    spacing: Theme.gap2
                    Layout.fillWidth: true

                    PackageIcon { anchors.verticalCenter: parent.verticalCenter; address: root.card.icon }
                    Column {
                        width: parent.width - x

                        Label { width: parent.width; text: root.card.name; font.bold: true; Accessible.ignored: true }
                        Label { width: parent.width; text: root.card.author; color: Theme.fg3; font.pixelSize: Theme.font0 }
                    }
                }
                Paragraph {
                    text: root.card.description
                    color: Theme.fg2
                    font.pixelSize: Theme.font0
                    elide: Text.ElideRight
                    Layout.fillHeight: true
                    Layout.preferredHeight: 1
                }
                Row {
                    spacing: Theme.gap
                    Layout.preferredHeight: Theme.tagHeight

                    PackageFlagTags { flags: root.card.flags ?? [] }
                    Tag { visible: text !== ""; text: root.card.category }
                    LoaderTags { loaders: root.card.loaders; compact: true }
                }
            }
        }
    // qmllint enable unqualified
    }
}
