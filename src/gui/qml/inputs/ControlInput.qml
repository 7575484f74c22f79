import QtQuick
import QtQuick.Layouts
import Zorv

// One row of a ControlsModel.
FormSection {
    id: root

    required property ControlsModel controls
    required property int index
    required property var definition
    required property var value
    required property bool wrongShape

    title: wrongShape ? "" : definition.name
    iconName: wrongShape ? "" : definition.icon
    tip: wrongShape ? "" : definition.tip

    Loader {
        readonly property var kinds: ({
            toggle: toggle, text: field, dropdown: dropdown, buttons: buttons, slider: slider, copy: copy
        })

        sourceComponent: (root.wrongShape ? null : kinds[root.definition.kind]) ?? notice

        Layout.fillWidth: sourceComponent === field || sourceComponent === dropdown || sourceComponent === buttons
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component {
        id: toggle

        Toggle { text: root.title; value: root.value; onClicked: root.controls.toggle(root.index) }
    }
    Component {
        id: field

        TextField { text: root.value; onTextEdited: root.controls.type(root.index, text) }
    }
    Component {
        id: dropdown

        Select {
            framed: true
            options: root.definition.options
            value: root.value
            values: root.definition.multiple ? root.value : undefined
            onChosen: name => root.controls.choose(root.index, name)
            onValuesChosen: names => root.controls.chooseMany(root.index, names)
        }
    }
    Component {
        id: buttons

        OptionButtonGroup {
            options: root.definition.options
            value: root.value
            values: root.definition.multiple ? root.value : undefined
            onChosen: name => root.controls.choose(root.index, name)
            onValuesChosen: names => root.controls.chooseMany(root.index, names)
        }
    }
    Component {
        id: slider

        Slider {
            from: root.definition.min
            to: root.definition.max
            stepSize: root.definition.step
            value: root.value
            tip: root.value.toString()
            snapMode: Slider.NoSnap // The model rounds to multiples of the step, counted from zero.
            enabled: from < to
            onMoved: root.controls.slide(root.index, value)
        }
    }
    Component {
        id: copy

        CopyButton { text: "Click to copy"; content: root.definition.text; tone: Tone.panel }
    }
    Component {
        id: notice

        Label {
            leftPadding: Theme.gap
            text: root.wrongShape ? "Value error" : "Not supported yet"
            color: root.definition.kind === "unsupported" ? Theme.disabled : Theme.fg
        }
    }
    // qmllint enable unqualified
}
