pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

Modal {
    id: root

    // Each has a `kind`, and either a `text` or a `request`; an update also has `from` and `to`.
    required property var changes

    signal accepted()

    title: "Confirm Changes"
    iconName: "honeycomb"
    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton { text: "Confirm"; iconName: "check"; primary: true; onClicked: root.accepted() }
    ]

    ScrollList {
        id: list
        anchors { fill: parent; margins: Theme.gap2 }
        spacing: Theme.gap
        model: root.changes

        delegate: MarkedRow {
            id: row

            required property var modelData
            readonly property bool isUpdate: modelData.kind === "updated"

            width: list.rowWidth
            markIcon: ({ added: "plus", removed: "minus", updated: "cycle" })[modelData.kind]
            markTone: ({ added: Tone.success, removed: Tone.error, updated: Tone.warning })[modelData.kind]

            Label { visible: text !== ""; text: row.modelData.text ?? ""; Layout.fillWidth: true }
            PackageLabel { visible: request !== ""; request: row.modelData.request ?? "" }
            PackageFlagTags { flags: row.modelData.flags ?? [] }
            Label { visible: row.isUpdate; text: row.modelData.from ?? ""; color: Theme.warningText; Layout.maximumWidth: row.width / 4 }
            Icon { visible: row.isUpdate; name: "arrow_right"; color: Theme.fg3 }
            Label {
                visible: row.isUpdate
                text: row.modelData.to ?? ""
                color: Theme.successText
                Layout.maximumWidth: row.width / 4
                Layout.rightMargin: Theme.gap
            }
        }
    }
}
