import QtQuick
import Zorv

Button {
    property bool current

    implicitHeight: 32
    horizontalPadding: 12
    spacing: 8
    alignment: Qt.AlignLeft
    tone: current ? Tone.of(Theme.fg, Tone.clear, Theme.highlight)
                  : Tone.of(Theme.legible(hovered ? Theme.fg3 : Theme.disabled), Tone.clear, Tone.clear, Theme.panelHover)

    Accessible.role: Accessible.PageTab
    Accessible.selected: current
}
