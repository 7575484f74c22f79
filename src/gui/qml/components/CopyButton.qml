import QtQuick
import Zorv

// Copies `content` and shows a tick for a moment.
Button {
    required property string content

    iconName: copied.running ? "check" : "copy"
    onClicked: {
        Desktop.copy(content)
        copied.restart()
    }

    Timer { id: copied; interval: 1500 }
}
