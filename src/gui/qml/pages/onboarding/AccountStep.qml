import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
    id: root

    signal done()

    picture: "splash4"
    title: Tr.text(Messages.AlmostThere)
    subtitle: Tr.text(Messages.ConnectYourAccount)
    columnWidth: 480

    FirstAccountModel { id: model; onAdded: root.done() }

    ColumnLayout {
        visible: model.phase === FirstAccountModel.NotStarted || model.phase === FirstAccountModel.AwaitingCode
        spacing: Theme.gap2
        Layout.maximumWidth: 320
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.gap3

        TextField { id: name; implicitHeight: 40; placeholderText: Tr.text(Messages.EnterAccountName); onAccepted: model.add(text) }
        Paragraph { objectName: "refusal"; visible: text !== ""; text: model.refusal; color: Theme.warningText; font.pixelSize: Theme.font0 }
        StepButton { text: Tr.text(Messages.AddAccount); iconName: "plus"; onClicked: model.add(name.text); Layout.fillWidth: true }
        RowLayout {
            spacing: Theme.gap2

            Divider { Layout.fillWidth: true }
            Label { text: Tr.text(Messages.Or); color: Theme.fg3; font.pixelSize: Theme.font0 }
            Divider { Layout.fillWidth: true }
        }
        StepButton {
            text: Tr.text(Messages.LoginWithMicrosoft)
            picture: "asset:microsoft"
            tone: Tone.primary
            busy: model.phase === FirstAccountModel.AwaitingCode
            onClicked: model.logIn()
            Layout.fillWidth: true
        }
    }
    DeviceCodePrompt {
        visible: model.phase === FirstAccountModel.CodeShown
        url: model.url
        code: model.code
        Layout.topMargin: Theme.gap3
    }
    PageTitle {
        visible: model.phase === FirstAccountModel.SignedIn
        text: Tr.text(Messages.LoggedInAddMoreLater)
        borderColor: Theme.success
        Layout.fillWidth: true
        Layout.maximumWidth: 400
        Layout.alignment: Qt.AlignHCenter
    }
}
