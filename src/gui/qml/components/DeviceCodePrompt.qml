import QtQuick
import QtQuick.Layouts
import Zorv

// Leads the player through a sign-in with a device code.
ColumnLayout {
    id: root

    required property string url
    required property string code

    spacing: 0

    FormSection {
        title: "Copy this code"
        iconName: "copy"

        Pressable {
            id: codeButton
            text: root.code
            tone: Tone.item
            implicitHeight: 64
            onClicked: {
                Desktop.copy(root.code)
                copied.restart()
            }

            Layout.fillWidth: true

            contentItem: Label {
                text: root.code
                horizontalAlignment: Text.AlignHCenter
                font { pixelSize: 26; bold: true; letterSpacing: 5 }
                Accessible.ignored: true
            }

            Icon {
                anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                name: copied.running ? "check" : "copy"
                color: copied.running ? Theme.successText : Theme.fg3
            }
            Timer { id: copied; interval: 1500 }
        }
    }
    FormSection {
        title: "Then paste the code into the login page"
        iconName: "globe"

        Button {
            text: "Open login page"
            iconName: "globe"
            tone: Tone.primary
            implicitHeight: 40
            onClicked: Desktop.openLink(root.url)
            Layout.fillWidth: true
        }
    }
    FormSection {
        title: "If the page doesn't open automatically, you can use the browser link below."
        iconName: "link"

        Paragraph { text: root.url; color: Theme.fg3; Layout.leftMargin: Theme.gap }
    }
}
