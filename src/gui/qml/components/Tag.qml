import QtQuick
import Zorv

Badge {
    tone: Tone.tag
}
