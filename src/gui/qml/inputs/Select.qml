import QtQuick
import Zorv

// A drop-down over `options` (see Options). Bind `value` and handle `chosen`, or, for several at once,
// bind `values` and handle `valuesChosen`. It never changes either itself. The list stays open after a choice,
// until the pointer leaves it or the box is pressed again.
Pressable {
    id: root

    property var options: []
    property var value
    property var values
    property var inherited // Shown in the template colour in place of `value`, unless undefined.
    property var face // An option that the closed box always shows.
    property var unlisted: ({ label: "Unknown option" }) // Shown for a value that has no option.
    property bool loading
    property bool framed
    property bool hideArrow
    property bool openUpward
    property real popupWidth: Math.max(width, 150)
    property alias alignRight: popover.alignRight
    property alias side: popover.side
    property alias open: popover.open

    readonly property bool multiple: values !== undefined
    readonly property bool symbolColumn: Array.from(options).some(Options.hasSymbol)
    readonly property bool showsInherited: !face && !multiple && inherited !== undefined
    readonly property var shownOption: face
        ?? (multiple ? { label: `${values.length} selected` }
                     : Options.find(options, showsInherited ? inherited : value))
        ?? unlisted

    signal chosen(var value)
    signal valuesChosen(var values)

    function isSelected(candidate): bool {
        return multiple ? Options.contains(values, candidate) : !face && Options.same(value, candidate)
    }

    function choose(candidate) {
        if (multiple)
            return valuesChosen(Options.toggled(values, candidate))
        chosen(candidate ?? null)
    }

    implicitHeight: Theme.inputHeight
    rightPadding: !hideArrow ? Theme.inputHeight : face?.label ? Math.round((Theme.inputHeight - Theme.iconSize) * 2 / 3) : 0
    text: shownOption.label ?? ""
    tone: framed ? Tone.panel : Tone.face
    onClicked: open = !open

    Accessible.role: Accessible.ComboBox

    contentItem: OptionView {
        option: root.shownOption
        showsTrailing: false
        symbolColumn: hasSymbol || root.symbolColumn && !root.face
        color: !root.enabled ? Theme.disabled : root.showsInherited && root.shownOption !== root.unlisted ? Theme.templateText : root.foreground
    }

    Icon {
        anchors.right: parent.right
        width: Theme.inputHeight
        height: parent.height
        name: root.hideArrow ? "" : root.open ? "angle_down" : "angle_right"
        color: root.enabled ? root.foreground : Theme.disabled
    }

    Popover {
        id: popover
        panelWidth: root.popupWidth
        side: root.openUpward ? Qt.TopEdge : Qt.BottomEdge
        // Neither Escape nor a press elsewhere closes the list.
        closesOnEscape: false
        closesOnFocusLoss: false

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        SelectList { select: root; focus: true }
        // qmllint enable unqualified
    }
}
