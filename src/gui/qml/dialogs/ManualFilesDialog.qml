pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// Lists the files to fetch by hand, and accepts by itself once they are all in the Downloads folder.
Modal {
    id: root

    required property var files // An app::ManualFilesPrompt.

    signal accepted()

    title: "Files Need Downloading"
    iconName: "download"
    dialogWidth: 1000
    dialogHeight: 750
    buttons: CancelButton { onClicked: root.closeRequested() }

    // The prompt is a value of the operations, which QML only hands on and the lint does not know.
    ManualFilesModel { id: watcher; prompt: root.files; onAllFound: root.accepted() } // qmllint disable type

    RowLayout {
        id: header
        anchors { left: parent.left; right: parent.right; margins: Theme.gap3 }
        height: 64
        spacing: Theme.gap3

        Paragraph {
            text: "These files cannot be downloaded automatically. "
                  + "Please download them manually and place them in your Downloads folder."
            color: Theme.fg2
        }
        Button {
            text: "Open All"
            iconName: "popout"
            tone: Tone.primary
            onClicked: Desktop.openLinks(Array.from(watcher.files, file => file.url))
        }
    }
    Divider { anchors.top: header.bottom; width: parent.width }

    ScrollList {
        id: list
        anchors { fill: parent; margins: Theme.gap2; topMargin: header.height + Theme.gap2 }
        spacing: Theme.gap
        model: watcher.files

        delegate: MarkedRow {
            id: row

            required property var modelData
            readonly property bool found: watcher.found.includes(modelData.filename)

            objectName: modelData.filename
            width: list.rowWidth
            height: 40
            markIcon: found ? "check" : "delete"
            markTone: found ? Tone.success : Tone.error
            markTip: found ? "File found" : "File not found"

            Label { text: row.modelData.filename; Layout.fillWidth: true }
            PackageLabel {
                visible: request !== ""
                request: row.modelData.request
                Layout.fillWidth: false
                Layout.maximumWidth: row.width / 3
                Layout.rightMargin: Theme.gap
            }
            CopyButton { content: row.modelData.url; tip: "Copy URL"; implicitWidth: implicitHeight; horizontalPadding: 0 }
            IconButton {
                implicitWidth: Theme.inputHeight
                iconName: "popout"
                tip: "Open in browser"
                onClicked: Desktop.openLink(row.modelData.url)
            }
        }
    }
}
