import QtQuick
import QtQuick.Layouts
import Zorv

// One release of a package. Without a `contentVersion` it cannot be asked for.
Surface {
    id: root

    required property var row

    readonly property real markSize: 24

    signal installRequested()

    height: 48

    RowLayout {
        anchors { fill: parent; margins: (root.height - root.markSize) / 2 }
        spacing: 12

        Badge {
            implicitWidth: root.markSize
            implicitHeight: root.markSize
            iconName: root.row.stable ? "tag" : "warning"
            tip: root.row.stable ? "Stable" : "Unstable"
            tone: root.row.stable ? Tone.of(Theme.successText, Tone.clear, Theme.successBg)
                              : Tone.of(Theme.warningText, Tone.clear, Theme.errorBg)
            Accessible.name: tip
        }
        Label { text: root.row.name; Layout.fillWidth: true; Layout.minimumWidth: Math.min(implicitWidth, root.width / 3); Layout.preferredWidth: 1 }
        // Tags that find no room are left out whole.
        Item {
            clip: true
            Layout.fillWidth: true
            Layout.preferredWidth: 1000
            Layout.preferredHeight: Theme.tagHeight

            Flow {
                width: parent.width
                x: width - childrenRect.width
                spacing: 6

                VersionTags { visible: root.row.minecraftVersions.length > 0; versions: root.row.minecraftVersions; limit: versions.length }
                LoaderTags { loaders: root.row.loaders; compact: root.width < 640 }
            }
        }
        Icon {
            visible: root.row.manual
            name: "file_cross"
            size: Theme.smallIconSize
            color: Theme.warningText
            Accessible.name: manualTip.text

            Tip { id: manualTip; text: "Must be downloaded manually" }
        }
        IconButton {
            implicitWidth: root.markSize
            enabled: root.row.contentVersion !== ""
            iconName: "download"
            iconSize: Theme.smallIconSize
            tone: Tone.primary
            onClicked: root.installRequested()

            Accessible.name: "Install " + root.row.name
        }
    }
}
