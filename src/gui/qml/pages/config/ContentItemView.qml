import QtQuick
import QtQuick.Layouts
import Zorv

// A row of the content tab, and below it, when it is expanded, its files or the modpack's packages.
Column {
    id: root

    required property var row // See ContentList::describe_row.
    required property bool canUpdate

    signal expandRequested()
    signal updateRequested()
    signal removeRequested()

    // The list reuses a row for another item, which the open menu was not meant for.
    onObjectNameChanged: if (menu.item) menu.item.open = false
    objectName: `content:${row.name}`

    Pressable {
        width: root.width
        height: root.row.isModpack ? 88 : 64
        horizontalPadding: Theme.gap2
        radius: Theme.round2
        tone: Tone.panel
        onClicked: root.expandRequested()

        Accessible.name: root.row.title

        // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
        contentItem: RowLayout { // qmllint disable deferred-property-id
            spacing: 6

            ContentItemSymbol { row: root.row; Layout.rightMargin: Theme.gap }
            Loader {
                active: root.row.isAddon
                visible: active
                // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
                // qmllint disable unqualified
                sourceComponent: Icon { name: Assets.packageTypeIcon(root.row.type); size: 24; color: Theme.fg3 }
                // qmllint enable unqualified
                Layout.rightMargin: Theme.gap
            }
            Column {
                spacing: 2
                Layout.fillWidth: true

                Label { width: parent.width; text: root.row.title; font.bold: true; Accessible.ignored: true }
                Label {
                    objectName: "installFailure"
                    width: parent.width
                    visible: !root.row.isAddon
                    // Why the last update failed with it, which begins with its id.
                    text: root.row.installFailure || root.row.name
                    color: root.row.installFailure ? Theme.error : Theme.fg3
                    font.pixelSize: Theme.font0
                }
            }
            Tag {
                visible: text !== ""
                text: root.row.version?.text ?? ""
                iconName: root.row.version?.icon ?? ""
                tip: root.row.version?.tip ?? ""
            }
            ContentChip {
                active: root.row.installFailure !== ""
                iconName: "error"
                tone: Tone.of(Theme.error, Tone.clear, Theme.item)
                tip: "The last update failed with this package"
            }
            ContentChip {
                active: root.row.missing
                iconName: "warning"
                tone: Tone.of(Theme.warningText, Tone.clear, Theme.item)
                tip: "Item is not yet installed. You may need to update your instance."
            }
            ContentChip { active: root.row.inherited; iconName: "diagram"; tone: Tone.template; tip: "Inherited from a template" }
            ContentChip { active: root.row.dependency; iconName: "scale"; tip: "Dependency of another package" }
            ContentChip {
                active: root.row.type !== ""
                iconName: Assets.packageTypeIcon(root.row.type)
                tip: Assets.packageTypeName(root.row.type)
            }
            Loader {
                active: root.row.isModpack && root.canUpdate
                visible: active
                // qmllint disable unqualified
                sourceComponent: IconButton {
                    iconName: "cycle"
                    tone: Tone.primary
                    tip: "Update the modpack and all packages"
                    onClicked: root.updateRequested()
                }
                // qmllint enable unqualified
            }
            // A light button stands in for the menu until it is first used: a whole drop-down in each row
            // would double what a page of rows costs to build.
            Item {
                implicitWidth: Theme.inputHeight
                implicitHeight: Theme.inputHeight

                Pressable {
                    id: more

                    function openMenu() {
                        // Taken before the menu hides this button, and its focus with it.
                        const reason = visualFocus ? Qt.TabFocusReason : Qt.MouseFocusReason
                        menu.active = true
                        // A Loader's item is a QObject to the lint, and on Qt 6.4 a cast to the loaded type gives null.
                        menu.item.forceActiveFocus(reason) // qmllint disable type
                        menu.item.open = true
                    }

                    anchors.fill: parent
                    visible: !menu.item
                    enabled: !root.row.isAddon
                    tone: Tone.face
                    onClicked: openMenu()

                    Accessible.role: Accessible.ButtonMenu
                    Accessible.name: "More"

                    contentItem: Icon { name: "ellipsis"; color: more.enabled ? more.foreground : Theme.disabled }
                }
                Loader {
                    id: menu
                    anchors.fill: parent
                    active: false

                    // qmllint disable unqualified
                    sourceComponent: ActionMenu {
                        readonly property var info: ({ value: "info", label: "Info", icon: "popout" })
                        readonly property var remove: ({ value: "remove", label: "Remove", icon: "trash" })

                        enabled: !root.row.isAddon
                        alignRight: true
                        options: root.row.removable ? [info, remove] : [info]
                        onChosen: action => {
                            open = false
                            action === "remove" ? root.removeRequested() : Front.viewPackage(root.row.request)
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }

    Repeater {
        model: root.row.lines.length

        // qmllint disable unqualified
        ContentRow {
            required property int index
            readonly property var line: root.row.lines[index] ?? {}

            width: root.width
            indent: Theme.gap2
            enabled: line.request !== undefined
            text: line.text ?? ""
            iconName: line.icon ?? ""
            picture: line.picture ?? ""
            onClicked: Front.viewPackage(line.request)
        }
        // qmllint enable unqualified
    }
}
