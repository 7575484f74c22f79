import QtQuick
import Zorv

// An on/off switch. Bind `value`, flip it in `onClicked`; `text` is its accessible name.
Pressable {
    id: root

    property bool value

    readonly property color accent: value ? Theme.primaryText : Theme.disabled

    implicitWidth: 32 + 2 * Theme.border
    implicitHeight: 16 + 2 * Theme.border
    radius: height / 2
    tone: Tone.of(accent, accent, Tone.clear)

    Accessible.role: Accessible.CheckBox
    Accessible.checked: value

    Surface {
        x: Theme.border + 2 + (root.value ? 16 : 0)
        y: Theme.border + 2
        width: 16 - 4 * Theme.border
        height: 12
        radius: 8 - Theme.border
        tone: Tone.flat
        color: root.accent
    }
}
