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
            Accessible.name: "Copy this code"
            onClicked: {
                Desktop.copy(root.code)
                copied.restart()
            }

            Layout.fillWidth: true

            contentItem: Label {
                text: root.code
                horizontalAlignment: Text.AlignHCenter
                font { pixelSize: 26; bold: true; letterSpacing: 5 }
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

        // Selectable, so that it can be copied into a browser by hand.
        TextEdit {
            text: root.url
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            activeFocusOnTab: true
            wrapMode: TextEdit.WrapAnywhere
            color: Theme.fg3
            selectionColor: Theme.faded(Theme.primary, 0.35)
            selectedTextColor: Theme.fg
            font { family: Theme.fontFamily; pixelSize: Theme.font }
            Layout.fillWidth: true
            Layout.leftMargin: Theme.gap
            Accessible.role: Accessible.EditableText
            Accessible.name: "Login page address"
            Accessible.readOnly: true
            Keys.onEscapePressed: deselect()

            FocusRing { anchors.margins: -Theme.gap / 2; visible: parent.activeFocus }
        }
    }
}
