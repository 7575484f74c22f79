pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// A few options side by side (see Options). Bound and handled like a Select.
Grid {
    id: root

    property var options: []
    property var value
    property var values
    property var inherited // Marked in the template colours while it is not selected.
    property int perRow // All in one row when 0.
    property bool compact // Buttons as wide as their content, rather than sharing the width.

    readonly property bool multiple: values !== undefined

    signal chosen(var value)
    signal valuesChosen(var values)

    columns: Math.max(1, perRow || options.length)
    spacing: Theme.gap

    Layout.fillWidth: !compact
    Layout.preferredWidth: compact ? -1 : 1

    Repeater {
        model: root.options.length

        Button {
            required property int index
            readonly property var option: root.options[index] ?? {}
            readonly property bool isChosen: root.multiple ? Options.contains(root.values, option.value)
                                                           : Options.same(root.value, option.value)
            readonly property bool isInherited: root.inherited !== undefined
                                                && Options.same(root.inherited, option.value)

            width: root.compact ? implicitWidth : Math.floor((root.width + root.spacing) / root.columns - root.spacing)
            horizontalPadding: 12
            text: option.label ?? ""
            iconName: option.icon ?? ""
            picture: option.picture ?? ""
            tip: option.tip || (truncated ? text : "")
            bold: isChosen
            tone: isChosen ? option.tone ?? Tone.selected : isInherited ? Tone.template : Tone.item
            onClicked: root.multiple ? root.valuesChosen(Options.toggled(root.values, option.value))
                                     : root.chosen(option.value ?? null)

            Accessible.role: root.multiple ? Accessible.CheckBox : Accessible.RadioButton
            Accessible.checked: isChosen
        }
    }
}
