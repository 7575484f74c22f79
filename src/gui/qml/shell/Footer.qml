import QtQuick
import Zorv

// The main action for what the page has selected and, to its left, a second one.
Item {
    id: root

    // By FooterModel.Action.
    readonly property var faces: [
        { text: "Select...", icon: "box" },
        { text: "Launch", icon: "rocket" },
        { text: "Kill", icon: "stop" },
        { text: "Edit", icon: "properties" },
        { text: "Install", icon: "download" }
    ]
    readonly property bool isTemplate: footer.action === FooterModel.Edit
    readonly property bool isLocked: isTemplate && !footer.editable

    objectName: "footer"
    width: 128
    height: Math.round(0.75 * Theme.footerHeight)

    FooterModel { id: footer }

    IconButton {
        anchors { right: parent.left; rightMargin: 6 }
        visible: footer.action === FooterModel.Launch || footer.action === FooterModel.Kill
        implicitWidth: root.height
        iconName: "properties"
        onClicked: Front.viewInstance(footer.itemId)
        Accessible.name: "View instance"
    }
    Loader {
        anchors { right: parent.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        active: root.isTemplate

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        sourceComponent: ActionMenu {
            readonly property var deletion: ({ value: "delete", label: "Delete", icon: "trash", tip: "Delete this template" })

            openUpward: true
            enabled: options.length > 0
            options: footer.deletable ? [...extras.options, deletion] : extras.options
            onChosen: value => {
                open = false
                if (!extras.press(value))
                    footer.deleteTemplate()
            }

            PluginButtons { id: extras; location: PluginButtons.TemplateMoreOptions; relatedId: footer.itemId }
        }
        // qmllint enable unqualified
    }
    Item {
        anchors.fill: parent

        // Out here, where it also answers for a disabled button.
        Tip { text: root.isLocked ? "This template is from a plugin and cannot be edited" : "" }
        Button {
            anchors.fill: parent
            enabled: footer.action !== FooterModel.Nothing && !root.isLocked
            text: root.faces[footer.action].text
            iconName: root.faces[footer.action].icon
            tone: footer.action === FooterModel.Kill ? Tone.error : Tone.primary
            onClicked: footer.action === FooterModel.Kill ? killQuestion.open = true : footer.act()

            KillQuestion { id: killQuestion; alignRight: true; onConfirmed: footer.kill() }
        }
    }
}
