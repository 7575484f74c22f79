import QtQuick
import QtQuick.Layouts
import Zorv

// A newer launcher: its offer, its download, and why that failed.
Panel {
    id: root

    required property LoadingModel model
    readonly property bool failed: model.phase === LoadingModel.Failed
    readonly property bool downloading: model.phase === LoadingModel.Downloading
    readonly property bool working: downloading || model.phase === LoadingModel.Installing

    signal declined()

    ColumnLayout {
        width: root.availableWidth
        spacing: Theme.gap3

        RowLayout {
            spacing: Theme.gap2

            Surface {
                implicitWidth: 44
                implicitHeight: 44
                tone: root.failed ? Tone.error : Tone.primary

                Icon { anchors.centerIn: parent; name: root.failed ? "error" : "download"; size: 20; color: parent.foreground }
            }
            ColumnLayout {
                spacing: Theme.gap / 2

                Paragraph {
                    text: root.failed ? Tr.text(Messages.UpdateFailed) : Tr.text(Messages.UpdateAvailable)
                    color: root.failed ? Theme.error : Theme.fg
                    font { pixelSize: Theme.font2; bold: true }
                }
                Paragraph {
                    text: root.failed ? Tr.text(Messages.UpdateFailedAdvice)
                                      : Tr.text(Messages.UpdateReady)
                    color: Theme.fg2
                }
            }
        }
        RowLayout {
            spacing: Theme.gap2

            InfoRow { label: Tr.text(Messages.CurrentVersion); value: Front.launcherVersion }
            Icon { objectName: "versionArrow"; name: "arrow_right"; color: Theme.fg3 }
            InfoRow { label: Tr.text(Messages.NewVersion); value: root.model.newVersion; highlighted: true }
        }
        RowLayout {
            visible: !root.failed
            spacing: Theme.gap

            Icon { name: "refresh"; size: 14; color: Theme.fg3 }
            Paragraph {
                text: Tr.text(Messages.RestartsAfterInstalling)
                color: Theme.fg3
                font.pixelSize: Theme.font0
            }
        }
        ColumnLayout {
            visible: root.working
            spacing: Theme.gap

            RowLayout {
                Label {
                    text: root.downloading ? Tr.text(Messages.DownloadingUpdate)
                                           : Tr.text(Messages.InstallingUpdate)
                    color: Theme.fg2
                    Layout.fillWidth: true
                }
                Label {
                    visible: root.downloading
                    text: Math.round(root.model.progress * 100) + "%"
                    color: Theme.fg3
                    font.pixelSize: Theme.font0
                }
            }
            ProgressBar { value: root.model.progress; Layout.fillWidth: true }
            Paragraph {
                objectName: "downloadNotice"
                visible: root.downloading && text !== ""
                text: root.model.notice
                color: Theme.warningText
                font.pixelSize: Theme.font0
            }
        }
        Panel {
            id: details
            visible: root.failed
            padding: Theme.gap2
            radius: Theme.round
            tone: Tone.error
            Layout.fillWidth: true

            ColumnLayout {
                width: details.availableWidth
                spacing: Theme.gap / 2

                IconTitle { text: Tr.text(Messages.ErrorDetails); iconName: "error"; color: Theme.error }
                Paragraph { text: root.model.failure; color: Theme.fg2; font.pixelSize: Theme.font0 }
                Paragraph {
                    visible: text !== ""
                    text: root.model.failureDetails
                    color: Theme.fg3
                    font.pixelSize: Theme.font0
                }
            }
        }
        EqualGrid {
            id: choices
            visible: !root.working
            columns: 2
            spacing: Theme.gap2
            Layout.fillWidth: true
            Layout.preferredWidth: 0

            Button {
                width: choices.cellWidth
                text: Tr.text(Messages.NotNow)
                iconName: "cross"
                tone: Tone.item
                onClicked: root.declined()
            }
            Button {
                width: choices.cellWidth
                text: root.failed ? Tr.text(Messages.Retry) : Tr.text(Messages.UpdateNow)
                iconName: root.failed ? "refresh" : "download"
                tone: Tone.primary
                onClicked: root.model.install()
            }
        }
    }
}
