import QtQuick
import QtQuick.Layouts
import Zorv

// One release of a package. Without a `contentVersion` it cannot be asked for.
Surface {
    id: root

    required property string name
    required property bool stable
    required property var minecraftVersions
    required property var loaders
    required property bool manual
    required property string contentVersion

    readonly property real markSize: 24

    signal installRequested()

    height: 48

    RowLayout {
        anchors { fill: parent; margins: (root.height - root.markSize) / 2 }
        spacing: 12

        Badge {
            implicitWidth: root.markSize
            implicitHeight: root.markSize
            iconName: root.stable ? "tag" : "warning"
            tip: root.stable ? "Stable" : "Unstable"
            tone: root.stable ? Tone.of(Theme.successText, Tone.clear, Theme.successBg)
                              : Tone.of(Theme.warningText, Tone.clear, Theme.errorBg)
            Accessible.name: tip
        }
        Label { text: root.name; Layout.fillWidth: true; Layout.minimumWidth: Math.min(implicitWidth, root.width / 3); Layout.preferredWidth: 1 }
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

                VersionTags { visible: root.minecraftVersions.length > 0; versions: root.minecraftVersions; limit: versions.length }
                LoaderTags { loaders: root.loaders; compact: root.width < 640 }
            }
        }
        Icon {
            visible: root.manual
            name: "file_cross"
            size: Theme.smallIconSize
            color: Theme.warningText
            Accessible.name: manualTip.text

            Tip { id: manualTip; text: "Must be downloaded manually" }
        }
        IconButton {
            implicitWidth: root.markSize
            enabled: root.contentVersion !== ""
            iconName: "download"
            iconSize: Theme.smallIconSize
            tone: Tone.primary
            onClicked: root.installRequested()

            Accessible.name: "Install " + root.name
        }
    }
}
