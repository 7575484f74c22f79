import QtQuick
import QtQuick.Layouts
import Zorv

// Creates or edits an instance, a template or the base template.
Modal {
    id: root

    required property var target // An app::ConfigTarget.

    title: configEditor.title
    iconName: "gear"
    dialogWidth: 1000
    dialogHeight: 750
    buttons: [
        CancelButton { onClicked: root.closeRequested() },
        ModalButton {
            text: "Save"
            iconName: "check"
            primary: configEditor.unsaved
            busy: configEditor.saving
            enabled: !configEditor.saving
            onClicked: configEditor.save()
        }
    ]

    // Closed only once the save has succeeded, so that a failed one leaves the edits to try again.
    ConfigEditor { id: configEditor; target: root.target; onSaved: root.closeRequested() }
    ConfigTabsModel { id: tabs; editor: configEditor }

    ColumnLayout {
        anchors.fill: parent
        visible: configEditor.loaded
        spacing: 0

        Tabs {
            visible: !configEditor.creating
            options: tabs.options
            value: tabs.current
            onChosen: tab => tabs.current = tab
            Layout.fillWidth: true
        }
        Divider { visible: !configEditor.creating; Layout.fillWidth: true }
        Loader {
            active: configEditor.loaded
            focus: true
            sourceComponent: ({ general, content, launch })[tabs.current] ?? pluginControls
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
    Placeholder {
        anchors.fill: parent
        visible: !configEditor.loaded
        failed: configEditor.failure !== ""
        loading: visible && !failed
        text: failed ? "Failed to load the configuration" : ""
        detail: configEditor.failure
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component { id: general; ConfigGeneralTab { editor: configEditor } }
    Component { id: content; ConfigContentTab { editor: configEditor } }
    Component { id: launch; ConfigLaunchTab { editor: configEditor } }
    Component { id: pluginControls; ControlList { controls: tabs.controls } }
    // qmllint enable unqualified
}
