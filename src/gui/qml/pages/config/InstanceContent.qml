import QtQuick
import Zorv

// An instance's packages, edited in place: every change is saved at once.
ConfigContentTab {
    id: root

    required property string instanceId

    editor: ConfigEditor { instanceId: root.instanceId }
    onPackageRemoved: if (editor.unsaved) editor.save()
}
