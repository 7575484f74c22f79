import QtQuick
import QtQuick.Layouts
import Zorv

// The install button above a package's facts and links.
ScrollArea {
    id: root

    required property PackageViewModel view

    padding: Theme.gap2
    spacing: 0

    Button {
        // It shrinks by its insets: scaled, its outline would fall between pixels.
        property int shrink: hovered ? 3 : 0

        text: "Install latest stable"
        iconName: "download"
        bold: true
        tone: Tone.primary
        selected: Front.modalComponent === "InstallPackageDialog"
        leftInset: shrink
        rightInset: shrink
        topInset: Math.floor(shrink / 2)
        bottomInset: topInset
        onClicked: root.view.installLatestStable()

        Layout.fillWidth: true
        Layout.preferredHeight: Theme.inputHeight + Theme.gap
        Layout.bottomMargin: Theme.gap2

        Behavior on shrink { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    Repeater {
        model: root.view.facts

        RowLayout {
            id: row

            required property var modelData

            spacing: 6
            Layout.minimumHeight: 32

            Icon { name: row.modelData.icon; color: name === "heart" ? Theme.error : Theme.fg; Layout.preferredWidth: 32 }
            Label { text: row.modelData.label }
            Label {
                id: value
                text: row.modelData.value ?? ""
                color: Theme.fg2
                horizontalAlignment: Text.AlignRight
                leftPadding: Theme.gap
                rightPadding: Theme.gap
                Layout.fillWidth: true

                Tip { text: value.text }
            }
            IconButton {
                visible: row.modelData.link !== undefined
                iconName: "popout"
                color: Theme.fg2
                tip: row.modelData.link ?? ""
                onClicked: Desktop.openLink(row.modelData.link)

                Accessible.name: "Open " + row.modelData.label
            }
        }
    }
}
