import QtQuick
import Zorv

Badge {
    tone: Tone.of(Theme.fg, Theme.item, Theme.item)
}
