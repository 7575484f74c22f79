pragma Singleton
import QtQuick
import Zorv.Preferences

// The colours and sizes of the theme in use. Sizes are logical pixels, before the zoom.
QtObject {
    // The window registers its appearance as it starts, out of the lint's sight.
    readonly property var values: Appearance.values // qmllint disable unqualified

    readonly property color fg: values.fg
    readonly property color fg2: values.fg2
    readonly property color fg3: values.fg3
    readonly property color bg: values.bg
    readonly property color primary: values.primary
    readonly property color primaryBg: values.primary_bg
    readonly property color secondary: values.secondary
    readonly property color secondaryBg: values.secondary_bg
    readonly property color panel: values.panel
    readonly property color panelBorder: values.panel_border
    readonly property color panelHover: values.panel_hover
    readonly property color item: values.item
    readonly property color itemHover: values.item_hover
    readonly property color itemSelect: values.item_select
    readonly property color itemSelectBorder: values.item_select_border
    readonly property color itemBorder: values.item_border
    readonly property color highlight: values.highlight
    readonly property color disabled: values.disabled
    readonly property color template: values.template
    readonly property color templateBg: values.template_bg
    readonly property color warning: values.warning
    readonly property color error: values.error
    readonly property color errorBg: values.error_bg
    readonly property color success: values.success
    readonly property color successBg: values.success_bg
    readonly property color navbar: values.navbar
    readonly property color footer: values.footer
    readonly property color sidebar: values.sidebar

    readonly property real navbarHeight: values.navbar_height
    readonly property real footerHeight: values.footer_height
    readonly property real sidebarWidth: values.sidebar_width
    readonly property int font0: Math.max(1, values.font0)
    readonly property int font: Math.max(1, values.font)
    readonly property int font2: Math.max(1, values.font2)
    readonly property real gap: values.gap
    readonly property real gap2: values.gap2
    readonly property real gap3: values.gap3
    readonly property real border: values.border
    readonly property real round: values.round
    readonly property real round2: values.round2
    readonly property real inputHeight: values.input_height

    readonly property bool light: luminance(bg) > 0.5

    // The accents as text or icon colours: a light theme keeps them too bright to read.
    readonly property color primaryText: legible(primary)
    readonly property color successText: legible(success)
    readonly property color warningText: legible(warning)
    readonly property color templateText: legible(template)

    readonly property string fontFamily: Appearance.fontFamily // qmllint disable unqualified
    readonly property string titleFamily: Appearance.titleFamily // qmllint disable unqualified
    readonly property string codeFamily: Appearance.codeFamily // qmllint disable unqualified

    readonly property int iconSize: 16
    readonly property int smallIconSize: 12
    readonly property int tagHeight: 20
    readonly property real zoom: Appearance.zoom // qmllint disable unqualified

    function luminance(color: color): real {
        return 0.299 * color.r + 0.587 * color.g + 0.114 * color.b
    }

    function legible(color: color): color {
        return light && luminance(color) > 0.45 ? Qt.darker(color, luminance(color) / 0.38) : color
    }

    function faded(color: color, opacity: real): color {
        return Qt.rgba(color.r, color.g, color.b, color.a * opacity)
    }
}
