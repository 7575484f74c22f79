import QtQuick
import QtQuick.Layouts
import Zorv

// Cannot be dismissed: it stays until its last step is finished.
Modal {
    id: root

    readonly property bool last: model.step === OnboardingModel.Finish

    hideHeader: true
    initialFocus: next
    title: "Onboarding"
    dialogWidth: 1200
    dialogHeight: 750
    buttons: [
        // Holds the place of Back, so that Next stays under the pointer.
        Item { visible: !back.visible; Layout.preferredWidth: 180; Layout.maximumWidth: 180; Layout.fillWidth: true },
        ModalButton {
            id: back
            visible: model.step !== OnboardingModel.Welcome
            text: Tr.text(Messages.Back)
            iconName: "arrow_left"
            onClicked: model.back()
        },
        ModalButton {
            id: next
            text: root.last ? Tr.text(Messages.Finish) : Tr.text(Messages.Next)
            iconName: root.last ? "check" : "arrow_right"
            primary: true
            onClicked: model.next()
        }
    ]

    OnboardingModel { id: model }
    DefaultPluginsModel { id: installation }

    Loader {
        anchors { fill: parent; topMargin: Theme.border }
        sourceComponent: [welcome, migrate, plugins, account, finish][model.step]
    }

    Component { id: migrate; MigrateStep {} }
    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component { id: welcome; WelcomeStep { onLanguageChosen: persian => model.chooseLanguage(persian) } }
    Component { id: plugins; DefaultPluginsStep { model: installation } }
    Component { id: account; AccountStep { onDone: model.next() } }
    // qmllint enable unqualified
    Component {
        id: finish

        OnboardingStep {
            picture: "splash5"
            pictureAtLeft: true
            title: Tr.text(Messages.WelcomeToTheLauncher)
            subtitle: Tr.text(Messages.CreateYourFirstInstance)
        }
    }
}
