import QtQuick
import Zorv

Badge {
    required property int count

    text: count.toString()
    bold: true
    tone: Tone.of(Theme.fg3, Theme.item, Theme.item)
}
