import QtQuick
import Zorv

// The picture beside an onboarding step, rounded on the side that meets the dialog's edge.
Item {
    id: root

    required property string name
    property bool atLeft: true

    clip: true

    Picture {
        x: root.atLeft ? 0 : -radius
        width: root.width + radius
        height: root.height
        radius: Theme.round2
        crop: true
        source: "asset:" + root.name
    }
    Label {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.gap3 }
        horizontalAlignment: root.atLeft ? Text.AlignLeft : Text.AlignRight
        text: Tr.text(Messages.ArtByTheTeam)
        color: Theme.light ? Theme.bg : Theme.fg2 // Every picture is dark at its foot.
        font.pixelSize: 16
    }
}
