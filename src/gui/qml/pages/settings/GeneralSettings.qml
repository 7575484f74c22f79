import QtQuick
import QtQuick.Layouts
import Zorv

ScrollArea {
    id: root

    required property SettingsModel settings

    padding: Theme.gap3
    spacing: 0

    FormSection {
        title: Tr.text(Messages.Language)
        iconName: "globe"
        tip: Tr.text(Messages.LanguageTip)

        OptionButtonGroup {
            value: root.settings.language
            options: [
                { value: SettingsModel.Persian, label: "فارسی", icon: "flag-ir" },
                { value: SettingsModel.English, label: "English", icon: "flag-gb" }
            ]
            onChosen: language => root.settings.language = language
        }
    }
    FormSection {
        title: Tr.text(Messages.GameDirectory)
        iconName: "folder"
        tip: Tr.text(Messages.GameDirectoryTip)

        RowLayout {
            spacing: Theme.gap

            FileInput {
                objectName: "gameFolder"
                path: root.settings.gameFolder
                onChosen: path => root.settings.gameFolder = path
            }
            Button {
                text: Tr.text(Messages.UseDefault)
                iconName: "refresh"
                tone: Tone.item
                onClicked: root.settings.gameFolder = ""
            }
        }
    }
    FormSection {
        title: Tr.text(Messages.BaseTheme)
        iconName: "palette"
        tip: Tr.text(Messages.BaseThemeTip)

        ThemeGrid {
            themes: root.settings.baseThemeOptions
            chosenIds: [root.settings.baseTheme]
            onPressed: id => root.settings.baseTheme = id
        }
    }
    FormSection {
        title: Tr.text(Messages.OverlayThemes)
        iconName: "palette"
        tip: Tr.text(Messages.OverlayThemesTip)

        ThemeGrid {
            id: overlays
            visible: themes.length > 0
            layered: true
            themes: root.settings.overlayThemeOptions
            chosenIds: root.settings.overlayThemes
            onPressed: id => root.settings.overlayThemes = Options.toggled(chosenIds, id)
        }
        Label {
            visible: overlays.themes.length === 0
            text: Tr.text(Messages.PluginsCanAddOverlayThemes)
            color: Theme.disabled
            Layout.leftMargin: Theme.gap
        }
    }
    FormSection {
        title: Tr.text(Messages.ZoomLevel)
        iconName: "search"
        tip: Tr.text(Messages.ZoomLevelTip)

        RowLayout {
            spacing: Theme.gap3
            Layout.leftMargin: Theme.gap

            Slider {
                id: zoom
                objectName: "zoom"
                from: root.settings.leastZoom
                to: root.settings.greatestZoom
                stepSize: 0.1
                value: root.settings.zoom
                tip: root.settings.zoom
                onMoved: root.settings.zoom = value
            }
            Badge { text: zoom.tip + "×"; bold: true; Layout.alignment: Qt.AlignBottom; Layout.bottomMargin: -2 }
        }
    }
}
