import QtQuick
import Zorv

Modal {
    id: root

    title: Tr.text(Messages.MigrateInstancesTitle)
    iconName: "shuffle"
    dialogWidth: 1000
    dialogHeight: 750
    initialFocus: form.firstControl

    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton { text: Tr.text(Messages.Migrate); iconName: "cycle"; primary: true; enabled: form.ready; onClicked: form.migrate() }
    ]

    MigrateForm { id: form; anchors.fill: parent }
}
