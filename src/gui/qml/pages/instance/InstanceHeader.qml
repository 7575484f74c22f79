import QtQuick
import QtQuick.Layouts
import Zorv

// An instance's picture, name and actions.
Item {
    id: root

    required property string instanceId
    readonly property bool cramped: width < 820

    implicitHeight: 80

    InstancePageModel { id: instance; instanceId: root.instanceId }
    PluginButtons { id: extras; location: PluginButtons.InstanceMoreOptions; relatedId: root.instanceId }

    RowLayout {
        anchors.fill: parent
        spacing: Theme.gap

        ItemEmblem {
            icon: instance.icon
            pictureSize: 48
            symbolSize: 36

            Layout.preferredWidth: 80
            Layout.fillHeight: true
            Layout.rightMargin: -Theme.gap
        }
        ColumnLayout {
            spacing: 2

            Label { text: instance.name; font.pixelSize: Theme.font2; font.bold: true; Layout.fillWidth: true }
            Label {
                visible: text !== ""
                text: instance.error
                color: Theme.error
                font.pixelSize: Theme.font0

                Layout.fillWidth: true

                Tip { text: instance.error }
            }
            Label {
                objectName: "missingLoader"
                visible: instance.missingLoader !== ""
                text: Tr.text(Messages.LoaderNeedsPlugin, { loader: instance.missingLoader })
                color: Theme.warningText
                font.pixelSize: Theme.font0
                leftPadding: Theme.iconSize + 4

                Layout.fillWidth: true

                Icon { name: "jigsaw"; height: parent.height; color: Theme.warningText }
                Tip { text: Tr.text(Messages.LoaderNeedsPluginTip, { loader: instance.missingLoader }) }
            }
        }
        Button {
            text: "Launch"
            iconName: "rocket"
            tone: Tone.primary
            onClicked: instance.launch()

            Layout.preferredWidth: root.cramped ? 120 : 160
        }
        // Apart from Launch, so that a second click while the game opens starts nothing worse than a second game.
        Button {
            visible: instance.running
            text: root.cramped ? "" : "Kill"
            tip: root.cramped ? "Kill" : ""
            iconName: "stop"
            tone: Tone.error
            onClicked: killQuestion.open = true

            KillQuestion { id: killQuestion; onConfirmed: instance.kill() }
        }
        Button {
            text: root.cramped ? "" : "Update"
            tip: root.cramped ? "Update" : ""
            iconName: "cycle"
            tone: Tone.item
            onClicked: instance.update()
        }
        Button {
            visible: instance.editable
            text: root.cramped ? "" : "Configure"
            tip: root.cramped ? "Configure" : ""
            iconName: "gear"
            tone: Tone.item
            onClicked: instance.configure()
        }
        ActionMenu {
            objectName: "moreMenu"
            label: root.cramped ? "" : "More"
            popupWidth: 160
            tone: Tone.item
            alignRight: true
            options: [
                { value: "export", label: "Export", icon: "popout" },
                { value: "folder", label: "Open Folder", icon: "folder" },
                ...(instance.deletable ? [{ value: "delete", label: "Delete", icon: "trash" }] : []),
                ...extras.options
            ]
            onChosen: value => extras.press(value) || instance.act(value)

            Layout.preferredWidth: root.cramped ? implicitWidth : 160
        }
    }
}
