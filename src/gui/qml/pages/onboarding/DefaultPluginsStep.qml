import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
    id: root

    required property DefaultPluginsModel model
    readonly property bool idle: model.phase === DefaultPluginsModel.Idle
    readonly property bool installing: model.phase === DefaultPluginsModel.Installing
    readonly property bool done: model.phase === DefaultPluginsModel.Done

    picture: "splash2"
    title: Tr.text(Messages.DefaultPlugins)
    subtitle: idle ? Tr.text(Messages.DefaultPluginsAdvice) : installing ? Tr.text(Messages.InstallingVersion)
            : done ? Tr.text(Messages.PluginsInstalledSuccessfully) : Tr.text(Messages.NoPluginsToInstall)
    Component.onCompleted: model.install()

    Panel {
        visible: root.idle && root.model.failure !== ""
        tone: Tone.item
        Layout.fillWidth: true

        contentItem: RowLayout {
            spacing: Theme.gap2

            Icon { name: "warning"; color: Theme.warningText; Layout.alignment: Qt.AlignTop }
            ColumnLayout {
                spacing: Theme.gap

                Paragraph { objectName: "failure"; text: root.model.failure }
                Paragraph {
                    text: Tr.text(Messages.InstallPluginsLater)
                    color: Theme.fg3
                    font.pixelSize: Theme.font0
                }
            }
        }
    }
    ProgressBar { visible: root.installing; implicitWidth: 300; value: root.model.progress; Layout.alignment: Qt.AlignHCenter }
    StepButton {
        visible: root.idle || root.installing
        text: root.idle ? Tr.text(Messages.Install) : Tr.text(Messages.Cancel)
        iconName: root.idle ? "download" : "delete"
        onClicked: root.idle ? root.model.install() : root.model.cancel()
    }
    Icon {
        visible: root.done
        name: "check"
        size: 32
        color: Theme.successText
        Layout.alignment: Qt.AlignHCenter
    }
}
