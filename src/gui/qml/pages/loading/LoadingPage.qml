import QtQuick
import QtQuick.Layouts
import Zorv

// The window's first content: the logo above the check for a newer launcher, or the offer of one.
Item {
    id: root

    readonly property bool checking: loading.phase === LoadingModel.Checking
    readonly property bool offering: loading.phase >= LoadingModel.Available
    property real pulse

    signal finished()

    LoadingModel {
        id: loading
        onFinished: root.finished()
        onHandedOver: root.Window.window.close()
    }

    SequentialAnimation on pulse {
        running: !root.offering

        NumberAnimation { from: 0; to: 0.85; duration: 3024 }
        SequentialAnimation {
            loops: Animation.Infinite

            NumberAnimation { from: 0.85; to: 0.08; duration: 2752 }
            NumberAnimation { from: 0.08; to: 0.85; duration: 2752 }
        }
    }

    // Scrolls only where the window is too low for it.
    ScrollArea {
        anchors.centerIn: parent
        width: Math.min(520 + 2 * padding, root.width)
        height: Math.min(contentHeight, root.height)
        padding: Theme.gap3
        spacing: Theme.gap3

        Item {
            implicitWidth: 240
            implicitHeight: 240
            Layout.alignment: Qt.AlignHCenter

            Icon {
                anchors.centerIn: parent
                visible: root.checking
                name: "zorv-spinner"
                size: 230
                color: Theme.primaryText

                NumberAnimation on rotation { running: root.checking; from: 0; to: 360; duration: 3600; loops: Animation.Infinite }
            }
            Picture {
                anchors.centerIn: parent
                width: 150
                height: 150
                source: "asset:logo"
                opacity: root.checking ? 0.72 + 0.28 * root.pulse : 1
            }
        }
        UpdateCheckStatus {
            visible: !root.offering
            phase: loading.phase
            pulse: root.pulse
            notice: loading.notice
            Layout.fillWidth: true
        }
        Button {
            visible: !root.offering
            enabled: visible // Hidden, it would still answer the keyboard.
            focus: true
            text: Tr.text(Messages.SkipAndContinue)
            tone: Tone.of(Theme.primaryText, Theme.primaryText, Tone.clear, Theme.primaryBg)
            onClicked: root.finished()
            Layout.alignment: Qt.AlignHCenter
        }
        Loader {
            visible: active
            active: root.offering
            // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
            // qmllint disable unqualified
            sourceComponent: UpdatePanel { model: loading; onDeclined: root.finished() }
            // qmllint enable unqualified
            Layout.fillWidth: true
        }
    }
}
