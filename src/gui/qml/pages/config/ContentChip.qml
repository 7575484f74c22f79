import QtQuick
import Zorv

// A mark on a content row, built only while it is `active`: a page of rows appears at once.
Loader {
    id: root

    required property string iconName
    required property string tip
    property var tone // By default a faint one, made only for a chip that shows.

    visible: active
    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    sourceComponent: IconChip {
        iconName: root.iconName
        tone: root.tone ?? Tone.of(Theme.fg3, Tone.clear, Theme.item)
        Accessible.role: Accessible.Indicator
        Accessible.name: root.tip

        Tip { text: root.tip }
    }
    // qmllint enable unqualified
}
