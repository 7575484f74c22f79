import QtQuick
import QtQuick.Layouts
import Zorv

ScrollArea {
    id: root

    required property SettingsModel settings

    padding: Theme.gap3
    spacing: 0

    FormSection {
        title: Tr.text("Language", "زبان")
        iconName: "globe"
        tip: Tr.text("Used by the launcher and written to the game", "در لانچر استفاده می‌شود و به بازی نوشته می‌شود")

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
        title: Tr.text("Game Directory", "پوشهٔ بازی")
        iconName: "folder"
        tip: Tr.text("Where versions, assets and libraries are stored. Defaults to this user's .minecraft folder",
                     "جای ذخیرهٔ نسخه‌ها، منابع و کتابخانه‌ها. به‌صورت پیش‌فرض پوشهٔ \u200e.minecraft همین کاربر")

        RowLayout {
            spacing: Theme.gap

            FileInput {
                objectName: "gameFolder"
                path: root.settings.gameFolder
                onChosen: path => root.settings.gameFolder = path
            }
            Button {
                text: Tr.text("Use default", "پیش‌فرض")
                iconName: "refresh"
                tone: Tone.item
                onClicked: root.settings.gameFolder = ""
            }
        }
    }
    FormSection {
        title: Tr.text("Base Theme", "تم پایه")
        iconName: "palette"
        tip: Tr.text("The main theme to use for the launcher", "تم اصلی لانچر")

        ThemeGrid {
            themes: root.settings.baseThemeOptions
            chosenIds: [root.settings.baseTheme]
            onPressed: id => root.settings.baseTheme = id
        }
    }
    FormSection {
        title: Tr.text("Overlay Themes", "تم‌های لایه‌ای")
        iconName: "palette"
        tip: Tr.text("Additional effects to layer on top of the base theme. Use as many as you want.",
                     "جلوه‌های اضافی روی تم پایه. هر تعداد که خواستید می‌توانید استفاده کنید.")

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
            text: Tr.text("Plugins can add overlay themes", "افزونه‌ها می‌توانند تم لایه‌ای اضافه کنند")
            color: Theme.disabled
            Layout.leftMargin: Theme.gap
        }
    }
    FormSection {
        title: Tr.text("Zoom Level", "میزان بزرگ‌نمایی")
        iconName: "search"
        tip: Tr.text("Changes the scale of the entire launcher", "مقیاس کل لانچر را تغییر می‌دهد")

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
