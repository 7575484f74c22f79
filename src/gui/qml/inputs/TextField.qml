import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorv

// One line of text. Bind `text`, store it in `onTextEdited`; Enter emits `accepted`.
T.TextField {
    id: root

    property string inherited // A parent template's value: the hint, in the template colour.
    property string error
    property string iconName

    implicitWidth: 200
    implicitHeight: Theme.inputHeight
    leftPadding: iconName ? Theme.inputHeight : Theme.gap2
    rightPadding: Theme.gap2
    color: enabled ? Theme.fg : Theme.disabled
    selectionColor: Theme.faded(Theme.primary, 0.35)
    selectedTextColor: Theme.fg
    font.family: Theme.fontFamily
    font.pixelSize: Theme.font
    verticalAlignment: Text.AlignVCenter
    selectByMouse: true

    Layout.fillWidth: true
    Accessible.name: Forms.sectionTitle(root) || placeholderText
    Accessible.description: error
    // Escape leaves the field for the control after it, where the ring shows and Tab carries on.
    Keys.onEscapePressed: {
        const next = nextItemInFocusChain(true)
        if (next && next !== root)
            next.forceActiveFocus(Qt.TabFocusReason)
        else
            focus = false
    }

    background: Surface {
        color: root.activeFocus ? Theme.panel : Theme.bg
        borderWidth: root.activeFocus ? 2 : 1
        borderColor: root.error ? Theme.error : root.activeFocus ? Theme.itemSelectBorder : Theme.itemBorder

        Icon { width: Theme.inputHeight; height: parent.height; name: root.iconName; color: Theme.fg3 }
    }

    Label {
        anchors { fill: parent; leftMargin: root.leftPadding; rightMargin: root.rightPadding }
        visible: root.length === 0 && root.preeditText === ""
        text: root.placeholderText || root.inherited
        color: root.inherited ? Theme.templateText : Theme.fg3
        Accessible.ignored: true
    }

    // In the background item, which the field does not clip while its text scrolls.
    Badge {
        parent: root.background
        anchors { top: parent.top; right: parent.right; topMargin: -Theme.gap2; rightMargin: -Theme.gap2 }
        visible: root.error !== ""
        text: root.error
        tone: Tone.of(Theme.light ? Theme.bg : Theme.fg, Theme.error, Theme.error)
    }
}
