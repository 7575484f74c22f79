import QtQuick
import QtQuick.Layouts
import Zorv

// Imports an instance from a file, or exports one to a file.
Modal {
    id: root

    required property bool exporting
    required property string instanceId // Empty for an import.

    title: exporting ? "Export Instance" : "Import Instance"
    iconName: exporting ? "popout" : "download"
    dialogHeight: 420
    initialFocus: form.visible ? format : null

    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton {
            text: root.exporting ? "Export" : "Import"
            iconName: root.iconName
            primary: true
            onClicked: transfer.submit()
        }
    ]

    TransferModel { id: transfer; exporting: root.exporting; instanceId: root.instanceId }

    Placeholder {
        anchors.fill: parent
        visible: !form.visible
        loading: transfer.loading
        iconName: "jigsaw"
        text: loading ? "" : "No formats available. Please install some from plugins."
    }
    ScrollArea {
        id: form
        anchors.fill: parent
        visible: transfer.formats.length > 0
        padding: Theme.gap3
        spacing: 0

        FormSection {
            title: "Format"
            iconName: "curly_braces"

            Select {
                id: format
                objectName: "format"
                framed: true
                options: [Options.none, ...transfer.formats]
                value: transfer.format || null
                onChosen: value => transfer.format = value ?? ""

                Layout.fillWidth: true
            }
        }
        FormSection {
            title: root.exporting ? "Save As" : "File"
            iconName: "folder"

            FileInput {
                objectName: "file"
                placeholder: "Select file"
                mode: root.exporting ? FileInput.SaveFile : FileInput.OpenFile
                path: transfer.file
                onChosen: path => transfer.file = path
            }
        }
        FormSection {
            visible: !root.exporting && transfer.file !== ""
            title: "New ID"
            iconName: "hashtag"
            tip: "The ID for the new instance"

            TextField {
                objectName: "newId"
                text: transfer.newId
                onTextEdited: {
                    const caret = cursorPosition
                    transfer.newId = text
                    cursorPosition = Math.min(caret, length)
                }
                onAccepted: transfer.submit()
            }
        }
        FormSection {
            visible: transfer.needsSide && transfer.file !== ""
            title: "Side"
            iconName: "controller"

            OptionButtonGroup { options: [{ value: "client", label: "Client", icon: "controller" }]; value: "client" }
        }
    }
}
