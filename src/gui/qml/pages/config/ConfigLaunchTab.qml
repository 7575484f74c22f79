import QtQuick
import Zorv

// The Java that runs the game.
ScrollArea {
    id: root

    required property ConfigEditor editor

    padding: Theme.gap3
    spacing: 0

    JavaSettingsModel { id: java; editor: root.editor }

    FormSection {
        title: "Java"
        iconName: "play"
        tip: "The Java installation to use for this instance"

        SettingSelect { setting: java.choice; options: java.options; onChosen: choice => java.choose(choice) }
    }
    FormSection {
        visible: java.custom
        title: "Custom Java Path"
        iconName: "folder"
        tip: "The path to a custom Java installation. Should contain bin and lib folders."

        TextField {
            text: java.path
            placeholderText: "Enter path..."
            error: java.pathMissing ? "Path does not exist" : ""
            onTextEdited: java.setPath(text)
        }
    }
}
