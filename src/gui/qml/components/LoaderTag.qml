import QtQuick
import Zorv

// A loader's emblem and name on its colour; compact, the emblem alone.
Badge {
    required property string loader
    property bool compact

    readonly property color loaderColor: Assets.loaderColor(loader) || Theme.fg2
    readonly property bool contrasts: Math.abs(Theme.luminance(loaderColor) - Theme.luminance(Theme.bg)) > 0.35

    picture: Assets.loaderPicture(loader)
    text: compact ? "" : Assets.loaderName(loader)
    tip: compact ? Assets.loaderName(loader) : ""
    bold: true
    tone: compact ? Tone.flat : Tone.of(contrasts ? Theme.bg : Theme.fg, loaderColor, loaderColor)
}
