pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

Modal {
    id: root

    required property string request // May be pinned to a version.

    readonly property var modpackTabs: [
        { value: InstallPackageModel.NewInstance, label: "New Instance", icon: "minecraft" },
        { value: InstallPackageModel.Instances, label: "Existing Instance", icon: "box_dot" },
        { value: InstallPackageModel.Templates, label: "Existing Template", icon: "diagram" }]
    readonly property var packageTabs: [
        { value: InstallPackageModel.Instances, label: "Instance", icon: "box_dot" },
        { value: InstallPackageModel.Templates, label: "Template", icon: "diagram" }]
    readonly property bool creating: installer.tab === InstallPackageModel.NewInstance

    title: installer.title
    iconName: "download"
    dialogWidth: 800
    dialogHeight: 600
    initialFocus: !tabs.visible ? null : root.creating ? newId : Forms.firstControl(tabs)

    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton {
            text: "Install"
            iconName: "download"
            primary: true
            busy: installer.installing
            enabled: installer.canInstall
            onClicked: installer.install()
        }
    ]

    // It stays open after an install: closing it is the player's choice.
    InstallPackageModel { id: installer; request: root.request }

    ColumnLayout {
        anchors { fill: parent; margins: Theme.gap3 }
        spacing: Theme.gap2

        RowLayout {
            spacing: 6
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false

            Icon { name: "tag"; size: Theme.smallIconSize; color: Theme.fg2 }
            Label { text: installer.versionText; color: Theme.fg2 }
        }
        PackageFlagTags { flags: installer.flags; Layout.alignment: Qt.AlignHCenter }
        Tabs {
            id: tabs
            visible: installer.loaded
            padding: 0
            options: installer.modpack ? root.modpackTabs : root.packageTabs
            value: installer.tab
            onChosen: tab => installer.tab = tab

            Layout.fillWidth: true
        }
        FormSection {
            visible: root.creating
            title: "ID for new instance"
            iconName: "hashtag"
            Layout.topMargin: Theme.gap2

            TextField {
                id: newId
                objectName: "newId"
                focus: root.creating
                text: installer.newId
                onAccepted: installer.install()
                onTextEdited: {
                    const cursor = cursorPosition // Replacing the text moves it to the end.
                    installer.newId = text
                    cursorPosition = cursor
                }
            }
        }
        ScrollList {
            id: targets
            spacing: Theme.gap
            model: installer.targets

            Layout.fillWidth: true
            Layout.fillHeight: true

            delegate: InstallTargetRow {
                required property int index
                required property var row

                width: targets.rowWidth
                text: row.name
                picture: row.picture
                selected: installer.selected === index
                onClicked: installer.selected = index
            }

            Placeholder {
                parent: targets
                anchors.fill: parent
                visible: !root.creating && targets.count === 0
                loading: installer.loading
                failed: installer.error !== ""
                iconName: failed ? "error" : "box_dot"
                text: loading || failed ? "" : "No instances yet"
                detail: installer.error
                detailTip: installer.errorDetails
            }
        }
        RowLayout {
            spacing: 6
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            Layout.fillHeight: false
            Layout.minimumHeight: Theme.tagHeight

            Spinner { visible: installer.checking }
            Icon { visible: !installer.checking && installer.incompatibility !== ""; name: "warning"; color: Theme.warningText }
            Label {
                text: installer.checking ? "Checking package compatibility..." : installer.incompatibility
                color: installer.checking ? Theme.fg3 : Theme.warningText
            }
        }
    }
}
