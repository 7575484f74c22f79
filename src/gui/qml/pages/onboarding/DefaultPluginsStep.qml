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
    title: "Default Plugins"
    subtitle: idle ? "We recommend you install some plugins before you start. These include features like mod repositories, launcher support, and themes"
            : installing ? "Installing..." : done ? "Plugins installed successfully!"
            : "There are no plugins to install. You can go on, and add plugins later from the settings."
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
                    text: "You can go on, and install plugins later from the settings."
                    color: Theme.fg3
                    font.pixelSize: Theme.font0
                }
            }
        }
    }
    ProgressBar { visible: root.installing; implicitWidth: 300; value: root.model.progress; Layout.alignment: Qt.AlignHCenter }
    StepButton {
        visible: root.idle || root.installing
        text: root.idle ? "Install" : "Cancel"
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
