import QtQuick
import QtQuick.Layouts
import Zorv

// What an instance or template is called, and which game it is for.
ScrollArea {
    id: root

    required property ConfigEditor editor

    padding: 15
    spacing: 0

    IdentitySettingsModel { id: identity; editor: root.editor }
    GameSettingsModel { id: game; editor: root.editor }

    RowLayout {
        spacing: 15

        IconInput {
            value: identity.icon.value ?? ""
            inherited: identity.icon.inherited ?? ""
            onChosen: icon => identity.setIcon(icon)
            Layout.alignment: Qt.AlignTop
            Layout.bottomMargin: 18
        }
        ColumnLayout {
            visible: !root.editor.isBaseTemplate
            spacing: 0
            Layout.alignment: Qt.AlignTop

            FormSection {
                title: "Name"
                iconName: "font"

                SettingField {
                    setting: identity.name
                    onTextEdited: identity.setName(text)
                    // The dialog has put the keyboard on its buttons while the configuration loaded.
                    Component.onCompleted: if (root.editor.creating) forceActiveFocus()
                }
            }
            FormSection {
                visible: root.editor.creating
                title: "ID"
                iconName: "hashtag"
                tip: "A unique ID for this instance"

                TextField { text: identity.itemId; onTextEdited: identity.setItemId(text) }
            }
        }
    }

    RowLayout {
        id: halves
        // Each half is at least as wide as either needs: a title first laid out narrower wraps, and Qt 6.4
        // keeps the row as tall as the wrapped title made it.
        readonly property real least: Math.max(parents.implicitWidth, plugin.implicitWidth)

        visible: !root.editor.isBaseTemplate
        spacing: 15

        FormSection {
            id: parents
            title: "Parent Templates"
            iconName: "diagram"
            tip: "Templates to derive default configuration from"
            Layout.preferredWidth: 1
            Layout.minimumWidth: halves.least

            SettingSelect {
                setting: ({})
                face: ({ label: `${identity.parents.length} selected`, icon: "diagram" })
                enabled: options.length > 0
                options: identity.parentOptions
                values: identity.parents
                onValuesChosen: ids => identity.setParents(ids)
            }
        }
        FormSection {
            id: plugin
            visible: root.editor.creating
            title: "Config plugin"
            iconName: "jigsaw"
            tip: "Plugin to create this instance with. Check the plugin's documentation for more information."
            Layout.preferredWidth: 1
            Layout.minimumWidth: halves.least

            SettingSelect { setting: identity.sourcePlugin; options: identity.pluginOptions; onChosen: id => identity.setSourcePlugin(id) }
        }
    }

    FormSection {
        visible: root.editor.creating || !root.editor.isInstance
        title: "Side"
        iconName: "controller"

        SettingSelect {
            readonly property var client: ({ value: "client", label: "Client", icon: "controller", tip: "Standard Minecraft game" })

            setting: game.side
            options: root.editor.isInstance ? [client] : [Options.inherit, client]
            onChosen: side => game.setSide(side)
        }
    }

    FormSection {
        title: "Minecraft version"
        iconName: "tag"

        RowLayout {
            spacing: Theme.gap2

            SettingSelect {
                tip: "The version of Minecraft to use"
                setting: game.version
                options: game.versionOptions
                onChosen: version => game.setVersion(version)
            }
            Toggle {
                id: snapshots
                text: "Include snapshots"
                tip: "Whether to include pre-release versions in the dropdown"
                value: game.includeSnapshots
                onClicked: game.toggleSnapshots()
                Layout.leftMargin: Theme.gap
            }
            Label { text: snapshots.text; color: Theme.fg2; Accessible.ignored: true }
        }
    }

    FormSection {
        visible: game.hasLoader
        title: root.editor.isInstance ? "Loader" : "Client loader"
        iconName: "controller"
        tip: root.editor.isInstance ? "What to install for loading mods" : "Loader for client instances under this template"

        SettingSelect { setting: game.loader; options: game.loaderOptions; onChosen: id => game.setLoader(id) }
        Paragraph {
            text: "Other loaders come with plugins: add one in Settings, under Plugins."
            color: Theme.fg3
            Layout.fillWidth: true
            Layout.minimumHeight: 1
        }
    }

    FormSection {
        visible: game.hasLoader && game.loader.value !== undefined
        title: root.editor.isInstance ? "Loader version" : "Client loader version"
        iconName: "tag"

        SettingSelect {
            setting: game.loaderVersion
            options: game.loaderVersionOptions
            onChosen: version => game.setLoaderVersion(version)
        }
    }

    FormSection {
        title: "Datapack folder"
        iconName: "folder"
        tip: "Folder to install global datapacks in. Relative to the instance root."

        SettingField { setting: game.datapackFolder; onTextEdited: game.setDatapackFolder(text) }
    }
}
