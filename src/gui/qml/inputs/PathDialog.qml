import QtQuick
import QtQuick.Dialogs
import Zorv

Item {
    id: root

    signal chosen(string path)

    // At the folder of the path that the field holds.
    function open(mode: int, path: string) {
        file.fileMode = mode === FileInput.SaveFile ? FileDialog.SaveFile : FileDialog.OpenFile
        const dialog = mode === FileInput.Folder ? folder : file
        if (path !== "")
            dialog.currentFolder = Desktop.folderOf(path, mode === FileInput.Folder)
        dialog.open()
    }

    FolderDialog { id: folder; objectName: "folderDialog"; onAccepted: root.chosen(Desktop.localPath(selectedFolder)) }
    FileDialog { id: file; objectName: "fileDialog"; onAccepted: root.chosen(Desktop.localPath(selectedFile)) }
}
