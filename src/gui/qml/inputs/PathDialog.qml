import QtQuick
import QtQuick.Dialogs
import Zorv

// The system's dialog, with no starting folder of ours: the system's own default applies.
Item {
    id: root

    signal chosen(string path)

    function open(mode: int) {
        file.fileMode = mode === FileInput.SaveFile ? FileDialog.SaveFile : FileDialog.OpenFile
        if (mode !== FileInput.Folder)
            return file.open()
        folder.open()
        picking.watch()
    }

    FolderPicking { id: picking; dialog: folder }
    FolderDialog { id: folder; objectName: "folderDialog"; onAccepted: root.chosen(Desktop.localPath(picking.chosen())) }
    FileDialog { id: file; objectName: "fileDialog"; onAccepted: root.chosen(Desktop.localPath(selectedFile)) }
}
