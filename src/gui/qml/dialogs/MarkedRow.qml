import QtQuick
import QtQuick.Layouts
import Zorv

// A row that begins with a coloured square. Its children are laid out as a row.
Surface {
    id: root

    default property alias content: row.data
    property alias markTone: mark.tone
    property alias markIcon: icon.name
    property alias markTip: tip.text

    implicitHeight: Theme.inputHeight

    Surface {
        id: mark
        width: root.height
        height: root.height

        Accessible.role: Accessible.Graphic
        Accessible.name: tip.text

        Tip { id: tip }
        Icon { id: icon; anchors.centerIn: parent; color: mark.foreground }
    }
    RowLayout {
        id: row
        anchors { left: mark.right; right: parent.right; leftMargin: Theme.gap2; rightMargin: Theme.gap }
        height: root.height
        spacing: Theme.gap
    }
}
