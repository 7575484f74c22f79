import QtQuick
import QtQuick.Layouts
import Zorv

// Shows `path` and opens the system's dialog to choose another. Cancelling emits nothing.
Button {
    id: root

    enum Mode { Folder, OpenFile, SaveFile }

    property string path
    property string placeholder: "Select folder"
    property int mode: FileInput.Folder

    signal chosen(string path)

    text: path || placeholder
    iconName: "folder"
    alignment: Qt.AlignLeft
    tone: Tone.of(Theme.fg, Theme.panelBorder, Theme.bg, Theme.panelHover)
    onClicked: {
        // By address, so that Qt's dialogs are loaded only once somebody wants one.
        if (!dialog.item)
            dialog.source = "PathDialog.qml"
        // A Loader's item is a QObject to the lint, and on Qt 6.4 a cast to the loaded type gives null.
        dialog.item.open(mode) // qmllint disable type
    }

    Layout.fillWidth: true

    Loader { id: dialog }
    Connections { target: dialog.item; function onChosen(path) { root.chosen(path) } }
}
