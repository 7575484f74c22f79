pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// A package's long description, from Markdown or HTML. As high as its content: put it in a ScrollArea.
Column {
    id: root

    property alias text: document.text
    property alias html: document.html

    spacing: Theme.gap2

    Layout.fillWidth: true
    Layout.minimumHeight: 1

    Repeater {
        model: DescriptionDocument { id: document }

        DescriptionBlock { width: root.width }
    }
}
