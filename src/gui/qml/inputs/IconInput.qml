import QtQuick
import Zorv

// The icon of an instance or template, with a picker of the built-in ones. The empty text is no icon.
Pressable {
    id: root

    property string value
    property string inherited

    readonly property string shownInherited: value ? "" : inherited
    readonly property var builtIn: ["fabric", "folia", "forge", "minecraft", "neoforged", "paper", "quilt", "sponge"]

    signal chosen(string value)

    implicitWidth: 128
    implicitHeight: 128
    radius: Theme.round2
    tone: shownInherited ? Tone.template : Tone.item
    onClicked: picker.open = !picker.open

    Accessible.name: "Icon"

    Picture {
        anchors.centerIn: parent
        width: Math.round(root.width * 0.85)
        height: width
        source: Assets.iconSource(root.value || root.inherited)
    }

    Popover {
        id: picker
        side: Qt.RightEdge
        panelWidth: 320
        padding: 4 // Five tiles and their gaps take 312 of the 320.
        radius: Theme.round2

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        Grid {
            columns: 5
            spacing: 8

            Repeater {
                model: ["", ...root.builtIn]

                Pressable {
                    id: tile

                    required property string modelData
                    readonly property string stored: modelData ? `builtin:/icons/${modelData}.png` : ""

                    width: 56
                    height: 56
                    radius: Theme.round2
                    selected: stored === root.value
                    tone: stored && stored === root.shownInherited ? Tone.template : Tone.item
                    onClicked: root.chosen(stored)

                    Accessible.name: modelData || "No icon"
                    Accessible.selected: selected

                    Picture { anchors.centerIn: parent; width: 42; height: 42; source: Assets.iconSource(tile.stored) }
                }
            }
        }
        // qmllint enable unqualified
    }
}
