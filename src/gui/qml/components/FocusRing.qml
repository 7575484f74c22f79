import QtQuick
import Zorv

// Drawn inside its parent's edge, so that no clipping list cuts it off, and apart from the edge, so that it
// stands out on a border of its own colour.
Surface {
    property real inset: 2 * Theme.border

    anchors { fill: parent; margins: inset }
    z: 1
    radius: Math.max(0, Theme.round - inset)
    tone: Tone.flat
    borderColor: Theme.primaryText
    borderWidth: 2
}
