import QtQuick
import QtQuick.Layouts
import Zorv

// What an area shows in place of content: empty, `loading` or `failed`. Children, such as a button, go below.
Item {
    id: root

    default property alias actions: actions.data
    property string text
    property string detail
    /// More of a failure than `detail` says, such as the raw lines beneath it, shown while the pointer rests on it.
    property string detailTip
    property string iconName: failed ? "error" : ""
    property bool loading
    property bool failed

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 2 * Theme.gap3

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * Theme.gap3, 480)
        spacing: Theme.gap2

        Spinner { visible: root.loading; size: 24; color: Theme.fg3; Layout.alignment: Qt.AlignHCenter }
        Surface {
            visible: !root.loading && root.iconName !== ""
            implicitWidth: 52
            implicitHeight: 52
            radius: Theme.round2
            tone: root.failed ? Tone.of(Theme.error, Tone.clear, Theme.errorBg) : Tone.item
            Layout.alignment: Qt.AlignHCenter

            Icon { anchors.fill: parent; name: root.iconName; size: 24; color: root.failed ? Theme.error : Theme.fg3 }
        }
        Paragraph {
            visible: text !== ""
            text: root.text
            color: root.detail ? Theme.fg2 : Theme.fg3
            font.bold: root.detail !== ""
            horizontalAlignment: Text.AlignHCenter
        }
        Paragraph {
            visible: text !== ""
            text: root.detail
            color: Theme.fg3
            font.pixelSize: Theme.font0
            horizontalAlignment: Text.AlignHCenter

            Tip { text: root.detailTip }
        }
        Row { id: actions; visible: children.length > 0; spacing: Theme.gap; Layout.alignment: Qt.AlignHCenter }
    }
}
