pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// What a package's repository warns of, one tag each; a danger to the player in the error colours.
Row {
    id: root

    required property var flags

    visible: flags.length > 0
    spacing: Theme.gap

    Repeater {
        model: root.flags

        Badge {
            required property var modelData

            text: modelData.label
            iconName: "warning"
            tone: modelData.serious ? Tone.error : Tone.warning
            tip: "Its repository has flagged this package"
        }
    }
}
