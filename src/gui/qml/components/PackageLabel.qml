import QtQuick
import QtQuick.Layouts
import Zorv

// A package's icon and name. `request` is the text of its PkgRequest.
RowLayout {
    property alias request: details.request

    spacing: 6

    PackageLabelModel { id: details }

    Item {
        implicitWidth: 20
        implicitHeight: 20

        Icon { anchors.centerIn: parent; name: details.iconAddress ? "" : "box"; size: 18; color: Theme.fg2 }
        Picture { anchors.fill: parent; radius: Theme.gap; source: details.iconAddress && Assets.webSource(details.iconAddress) }
    }
    Label { text: details.name; Layout.fillWidth: true }
}
