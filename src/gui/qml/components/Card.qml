import QtQuick
import Zorv

// A pressable box. Set `contentItem` to have it padded and sized; give it an accessible name.
Pressable {
    tone: Tone.item
    radius: Theme.round2
    padding: Theme.gap2
}
