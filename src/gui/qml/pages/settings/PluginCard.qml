import QtQuick
import QtQuick.Layouts
import Zorv

Panel {
    id: root

    required property PluginSettingsModel model
    required property var plugin // One of the model's `plugins`.
    readonly property string pluginId: plugin.id
    readonly property bool off: plugin.disabled

    objectName: "plugin:" + pluginId
    padding: Theme.gap2
    radius: Theme.round

    // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: Theme.gap2

        Surface {
            implicitWidth: 48
            implicitHeight: 48
            color: root.plugin.official ? Theme.successBg : Theme.bg

            PluginIcon { anchors.centerIn: parent; pluginId: root.pluginId; size: 32; color: title.color }
            Tip { text: root.plugin.status }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillHeight: false

            RowLayout {
                spacing: Theme.gap2

                Label {
                    id: title
                    text: root.plugin.title
                    color: root.off ? Theme.disabled : Theme.fg
                    font.bold: true
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                }
                Badge { visible: root.off; text: "Disabled"; tone: Tone.disabled }
                Item { Layout.fillWidth: true }
            }
            Paragraph {
                visible: text !== ""
                text: root.plugin.description
                color: root.off ? Theme.disabled : Theme.fg3
                font.pixelSize: Theme.font0
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        Select {
            objectName: "version"
            framed: true
            alignRight: true
            options: root.plugin.versions
            value: root.plugin.version
            onOpenChanged: if (open) root.model.requestVersions(root.pluginId)
            onChosen: version => { open = false; root.model.install(root.pluginId, version) }
            Layout.preferredWidth: 130
        }
        Button {
            visible: root.model.showsAvailable
            text: "Install"
            iconName: "download"
            tone: Tone.primary
            busy: root.plugin.busy
            implicitWidth: 110
            onClicked: root.model.install(root.pluginId)
        }
        ActionMenu {
            visible: !root.model.showsAvailable && !root.plugin.busy
            alignRight: true
            options: [
                root.plugin.documentation && { value: "documentation", label: "Documentation", icon: "book" },
                { value: "install", label: "Update", icon: "cycle" },
                root.off ? { value: "enable", label: "Enable", icon: "check" } : { value: "disable", label: "Disable", icon: "delete" },
                { value: "uninstall", label: "Uninstall", icon: "trash" }
            ].filter(Boolean)
            onChosen: action => {
                open = false
                action === "documentation" ? Desktop.openLink(root.plugin.documentation) : root.model[action](root.pluginId)
            }
        }
        Spinner { visible: !root.model.showsAvailable && root.plugin.busy; Layout.margins: (Theme.inputHeight - size) / 2 }
    }
}
