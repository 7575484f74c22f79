import QtQuick
import QtQuick.Layouts
import Zorv

// A title above its children, which are laid out as a column.
ColumnLayout {
    id: root

    property alias title: heading.text
    property alias iconName: heading.iconName
    property alias color: heading.color
    property alias tip: tip.text
    readonly property string sectionTitle: title

    spacing: Theme.gap

    Layout.fillWidth: true
    Layout.fillHeight: false
    Layout.bottomMargin: 18
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Tip { id: tip }
    IconTitle { id: heading; visible: text !== ""; Layout.leftMargin: Theme.gap; Layout.fillWidth: true }
}
