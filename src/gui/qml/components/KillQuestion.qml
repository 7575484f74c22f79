import QtQuick
import QtQuick.Layouts
import Zorv

// Asks before a running game is killed: a second click while its window opens would lose an unsaved world.
Popover {
    id: root

    signal confirmed()

    panelWidth: 300
    closesOnLeave: false

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    ColumnLayout {
        objectName: "killQuestion"
        spacing: Theme.gap2

        Paragraph {
            text: "Kill the game now? What it has not saved, such as the world, is lost."
            Layout.fillWidth: true
            Layout.minimumHeight: 1
        }
        RowLayout {
            spacing: Theme.gap
            Layout.alignment: Qt.AlignRight

            Button { text: "Keep playing"; tone: Tone.item; onClicked: root.close() }
            Button {
                text: "Kill now"
                iconName: "stop"
                tone: Tone.error
                onClicked: {
                    root.close()
                    root.confirmed()
                }
            }
        }
    }
    // qmllint enable unqualified
}
