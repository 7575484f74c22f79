import QtQuick
import Zorv

// Drawn inside its parent's edge, so that no clipping list cuts it off.
Surface {
    anchors.fill: parent
    z: 1
    tone: Tone.flat
    borderColor: Theme.primaryText
    borderWidth: 2
}
