import QtQuick
import QtQuick.Dialogs
import Zorv

Item {
    id: root

    signal chosen(string path)

    function open(mode: int) {
        file.fileMode = mode === FileInput.SaveFile ? FileDialog.SaveFile : FileDialog.OpenFile
        const dialog = mode === FileInput.Folder ? folder : file
        dialog.open()
    }

    FolderDialog { id: folder; objectName: "folderDialog"; onAccepted: root.chosen(Desktop.localPath(selectedFolder)) }
    FileDialog { id: file; objectName: "fileDialog"; onAccepted: root.chosen(Desktop.localPath(selectedFile)) }
}
