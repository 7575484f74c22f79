import QtQuick
import QtQuick.Layouts
import Zorv

// A picture beside a centred column: the title, the subtitle and then the children.
Item {
    id: root

    default property alias content: column.data
    required property string picture
    property bool pictureAtLeft
    property alias title: title.text
    property alias subtitle: subtitle.text
    property real columnWidth: 400

    OnboardingSplash {
        id: splash
        x: atLeft ? 0 : root.width - width
        width: Math.round(Math.max(0, Math.min(root.width / 2, root.width - root.columnWidth - 4 * Theme.gap3)))
        height: root.height
        name: root.picture
        atLeft: root.pictureAtLeft
    }
    ScrollArea {
        x: root.pictureAtLeft ? splash.width : 0
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - splash.width
        height: Math.min(implicitHeight, root.height)
        padding: Theme.gap3

        ColumnLayout {
            id: column
            spacing: Theme.gap3
            Layout.maximumWidth: root.columnWidth
            Layout.alignment: Qt.AlignHCenter

            Heading {
                id: title
                visible: text !== ""
                font.pixelSize: 24
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Paragraph { id: subtitle; visible: text !== ""; color: Theme.fg2; horizontalAlignment: Text.AlignHCenter }
        }
    }
}
