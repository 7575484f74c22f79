import QtQuick
import Zorv

// How the check for a newer launcher is going, or how it went.
Column {
    id: root

    required property int phase
    required property real pulse
    /// Such as a wait for the server's limit, which would otherwise pass unseen.
    required property string notice
    readonly property bool checking: phase === LoadingModel.Checking
    readonly property bool failed: phase === LoadingModel.CheckFailed

    spacing: Theme.gap2

    Label {
        id: status
        anchors.horizontalCenter: parent.horizontalCenter
        color: root.failed ? Theme.error : Theme.fg
        readonly property string message: root.checking ? Tr.text(Messages.CheckingForUpdates)
            : root.failed ? Tr.text(Messages.CouldNotCheckForUpdates)
            : Tr.text(Messages.NoUpdatesAvailable)
        // While checking, the dots that close the text are the moving ones below.
        text: root.checking ? message.replace(/\.+$/, "") : message
        Accessible.name: message

        // Apart from the text, which would otherwise jump about its centre.
        Label {
            x: Tr.persian ? -width : status.width
            anchors.baseline: status.baseline
            visible: root.checking
            text: ".".repeat(Math.floor(6 * root.pulse) % 3 + 1)
            Accessible.ignored: true
        }
    }
    ProgressBar {
        width: root.width
        value: root.checking ? root.pulse : root.failed ? 0.55 + 0.45 * root.pulse : 1
        barColor: root.failed ? Theme.faded(Theme.error, value) : Theme.primary
        Accessible.ignored: true
    }
    Paragraph {
        objectName: "checkNotice"
        width: root.width
        visible: root.checking && text !== ""
        text: root.notice
        horizontalAlignment: Text.AlignHCenter
        color: Theme.warningText
        font.pixelSize: Theme.font0
    }
}
