import QtQuick
import QtQuick.Layouts
import Zorv

// A toast, whose bar shows what is left of its time, unless it is `lasting`, as in the bell. The list takes it
// when its time is up, counted from when it was pushed, its detail open or not. Pressed, it shows its detail and
// whatever of its text is cut short; in the bell its text is whole, with how often and when it came.
Pressable {
    id: root

    required property int toastId
    required property int kind
    required property string title
    required property string detail
    required property string shownDetail
    required property string actionLabel
    required property string cause
    required property real endsAt
    required property string came
    property bool expanded
    property bool lasting
    property real timeLeft
    // A card may be made again while its toast is on show.
    readonly property real msLeft: Math.max(0, endsAt - Date.now())
    readonly property bool whole: lasting || expanded
    // Whether the title or the cause is cut short, told by them, since the content may name no ids.
    property bool titleCut
    property bool causeCut
    readonly property bool opens: detail !== "" || titleCut || causeCut

    // By ToastKind.
    readonly property var look: [
        { icon: "info", seconds: 5, color: Theme.fg, fill: Theme.panel },
        { icon: "check", seconds: 3, color: Theme.successText, fill: Theme.successBg },
        { icon: "warning", seconds: 8, color: Theme.warningText, fill: Theme.errorBg },
        { icon: "error", seconds: 8, color: Theme.error, fill: Theme.errorBg, copies: true }
    ][kind]

    text: title
    tone: Tone.of(look.color, look.color, look.fill)
    radius: Theme.round2
    padding: 4
    bottomPadding: Theme.gap
    focusPolicy: Qt.TabFocus
    onClicked: expanded = !expanded && opens

    Accessible.role: Accessible.AlertMessage
    Accessible.description: detail

    contentItem: ColumnLayout {
        spacing: 2

        // Its buttons keep to the first line of a title that wraps.
        RowLayout {
            spacing: 2
            Layout.fillHeight: false

            Icon { name: root.look.icon; color: root.foreground; Layout.preferredWidth: 28; Layout.preferredHeight: 28; Layout.alignment: Qt.AlignTop }
            Paragraph { objectName: "title"; onTruncatedChanged: root.titleCut = truncated; text: root.title; color: root.foreground; lineHeight: 1; maximumLineCount: root.whole ? 1000 : 4; elide: Text.ElideRight; Accessible.ignored: true }
            CopyButton {
                visible: Boolean(root.look.copies) && root.detail !== ""
                implicitWidth: 28
                implicitHeight: 28
                horizontalPadding: 0
                focusPolicy: Qt.TabFocus
                color: root.foreground
                content: root.title + "\n\n" + root.detail
                Accessible.name: "Copy error"
                Layout.alignment: Qt.AlignTop
            }
            IconButton {
                iconName: "delete"
                color: root.foreground
                focusPolicy: Qt.TabFocus
                onClicked: Front.dismissToast(root.toastId)
                Accessible.name: "Dismiss"
                Layout.alignment: Qt.AlignTop
            }
        }
        Paragraph {
            objectName: "cause"
            visible: root.cause !== ""
            text: root.cause
            color: root.foreground
            font.pixelSize: Theme.font0
            maximumLineCount: root.whole ? 1000 : 3
            onTruncatedChanged: root.causeCut = truncated
            elide: Text.ElideRight
            Layout.leftMargin: Theme.gap
            Layout.rightMargin: Theme.gap
        }
        Label {
            objectName: "came"
            visible: root.lasting && root.came !== ""
            text: root.came
            color: Theme.fg3
            font.pixelSize: Theme.font0
            Layout.leftMargin: Theme.gap
        }
        // Says that a press opens the rest, which would otherwise be found only by chance.
        Label {
            visible: root.detail !== "" || (!root.lasting && (root.opens || root.expanded))
            text: root.expanded ? Tr.text(Messages.HideDetails) : Tr.text(Messages.Details)
            color: Theme.fg3
            font.pixelSize: Theme.font0
            Layout.leftMargin: Theme.gap
        }
        Paragraph {
            visible: root.expanded
            objectName: "detail"
            text: root.expanded ? root.shownDetail : ""
            color: Theme.fg2
            font.pixelSize: Theme.font0
            Layout.margins: Theme.gap
        }
        Button {
            visible: root.actionLabel !== ""
            text: root.actionLabel
            tone: Tone.of(root.foreground, root.foreground, Tone.clear)
            focusPolicy: Qt.TabFocus
            onClicked: Front.actOnToast(root.toastId)
            Accessible.name: root.actionLabel
            Layout.leftMargin: Theme.gap
        }
        Item {
            visible: !root.lasting
            implicitHeight: 2
            Layout.fillWidth: true
            Layout.leftMargin: Theme.gap2
            Layout.rightMargin: Theme.gap2

            Rectangle { width: parent.width * root.timeLeft; height: 2; radius: 1; color: root.foreground }
        }
    }

    NumberAnimation on timeLeft {
        running: !root.lasting
        from: Math.min(1, root.msLeft / (1000 * root.look.seconds))
        to: 0
        duration: root.msLeft
    }
}
