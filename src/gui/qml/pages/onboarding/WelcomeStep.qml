import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
    id: root

    /// The distributor's pages, each with a `name` and a `url`.
    required property var links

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
    RowLayout {
        visible: root.links.length > 0
        spacing: Theme.gap3
        Layout.alignment: Qt.AlignHCenter

        Repeater {
            model: root.links

            Link {
                required property var modelData
                url: modelData.url
                text: modelData.name
                tip: modelData.url
            }
        }
    }
    Paragraph {
        visible: root.links.length === 0
        text: Tr.text(Messages.OnboardingNoLinks)
        color: Theme.fg3
        font.pixelSize: Theme.font0
        horizontalAlignment: Text.AlignHCenter
    }
}
