pragma Singleton
import QtQuick

// The colour sets that surfaces, buttons and badges wear: { text, border, fill, hover }.
QtObject {
    readonly property color clear: "transparent"

    readonly property var flat: of(Theme.fg, clear, clear, Theme.itemHover)
    readonly property var panel: of(Theme.fg, Theme.panelBorder, Theme.panel, Theme.panelHover)
    readonly property var item: of(Theme.fg, Theme.itemBorder, Theme.item, Theme.itemHover)
    readonly property var field: of(Theme.fg, Theme.itemBorder, Theme.bg, Theme.panelHover)
    readonly property var selected: of(Theme.itemSelectBorder, Theme.itemSelectBorder, Theme.itemSelect)
    readonly property var disabled: of(Theme.disabled, Theme.disabled, Theme.bg)
    readonly property var template: of(Theme.templateText, Theme.templateText, Theme.templateBg)
    readonly property var tag: of(Theme.fg, Theme.item, Theme.item)
    readonly property var face: of(Theme.fg, clear, clear, Theme.panelHover) // A Select's closed box.
    readonly property var primary: accent(Theme.primaryText, Theme.primaryBg)
    readonly property var secondary: accent(Theme.secondary, Theme.secondaryBg)
    readonly property var success: accent(Theme.successText, Theme.successBg)
    readonly property var warning: accent(Theme.warningText, Theme.errorBg)
    readonly property var error: accent(Theme.error, Theme.errorBg)

    function of(text, border, fill, hover) {
        return { text: text, border: border, fill: fill, hover: hover ?? fill }
    }

    function accent(color, fill) {
        return of(color, color, fill, Qt.tint(fill, Theme.faded(color, 0.08)))
    }
}
