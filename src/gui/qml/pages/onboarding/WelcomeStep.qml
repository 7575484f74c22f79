import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
    id: root

    signal languageChosen(bool persian)

    picture: "splash"
    pictureAtLeft: true

    Picture {
        source: "asset:logo_large"
        Layout.preferredWidth: 285
        Layout.preferredHeight: 96
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: Theme.gap3
        Accessible.role: Accessible.Graphic
        Accessible.name: "Zorv Launcher"
    }
    // Asked first, so that every step after it, and the window after them, speak the one chosen.
    OptionButtonGroup {
        objectName: "language"
        value: Tr.persian
        options: [{ value: true, label: "فارسی", icon: "flag-ir" }, { value: false, label: "English", icon: "flag-gb" }]
        onChosen: persian => root.languageChosen(persian)
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: Theme.gap2
        Accessible.name: Tr.text(Messages.Language)
    }
    Paragraph {
        text: Tr.text(Messages.OnboardingSetUp)
        color: Theme.fg2
        horizontalAlignment: Text.AlignHCenter
    }
    PageTitle {
        text: Tr.text(Messages.OnboardingBeta)
        borderColor: Theme.panelBorder
        Layout.fillWidth: true
    }
    Paragraph {
        text: Tr.text(Messages.OnboardingLinks)
        color: Theme.fg3
        font.pixelSize: Theme.font0
        horizontalAlignment: Text.AlignHCenter
    }
}
