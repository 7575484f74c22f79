pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

ColumnLayout {
    spacing: 0

    PluginSettingsModel { id: settings }

    RowLayout {
        spacing: Theme.gap3
        Layout.fillHeight: false
        Layout.margins: Theme.gap2
        Layout.bottomMargin: 0

        OptionButtonGroup {
            compact: true
            value: settings.showsAvailable
            options: [{ value: false, label: "Installed", icon: "folder" }, { value: true, label: "Available", icon: "globe" }]
            onChosen: available => settings.showsAvailable = available
        }
        Paragraph {
            text: "You may need to restart the app for changes to take effect."
            color: Theme.fg3
            font.pixelSize: Theme.font0
            horizontalAlignment: Text.AlignRight
        }
    }
    ScrollList {
        id: cards
        spacing: Theme.gap
        model: settings.plugins
        delegate: PluginCard {
            required property var row

            width: cards.rowWidth
            model: settings
            plugin: row
        }
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: Theme.gap2

        Column {
            parent: cards
            spacing: cards.spacing

            Repeater {
                model: settings.loading ? 4 : 0

                Skeleton { width: cards.width; height: 68 }
            }
        }
        Placeholder {
            parent: cards
            anchors.fill: parent
            visible: !settings.loading && cards.count === 0
            failed: settings.failure !== ""
            iconName: failed ? "error" : "jigsaw"
            text: failed ? "Failed to load plugins" : settings.showsAvailable ? "No plugins to install" : "No plugins installed"
            detail: settings.failure || (settings.withoutRegistry ? "No plugin registry is configured, or it cannot be reached." : "")
        }
    }
}
