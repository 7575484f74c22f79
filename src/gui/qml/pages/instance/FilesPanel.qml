import QtQuick
import QtQuick.Layouts
import Zorv

// A titled box that counts its entries, and says so if there are none. Its children fill the body.
Surface {
    id: root

    default property alias content: body.data
    required property string title
    required property string iconName
    required property int count
    required property string emptyText
    required property bool loading
    required property string error

    radius: Theme.round2

    Layout.fillWidth: true
    Layout.fillHeight: true
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    RowLayout {
        id: header
        anchors { top: parent.top; topMargin: Theme.gap2; horizontalCenter: parent.horizontalCenter }
        spacing: Theme.gap

        Icon { name: root.iconName }
        Label { text: root.title; font.bold: true; Accessible.ignored: true }
        CountChip { count: root.count }
    }
    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: Theme.gap2 }
    }
    Placeholder {
        anchors.fill: body
        visible: root.count === 0
        clip: true
        loading: root.loading
        failed: root.error !== ""
        iconName: height < 110 ? "" : failed ? "error" : root.iconName
        text: loading ? "" : root.error || root.emptyText
    }
}
