import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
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
    Paragraph {
        text: "Let's get you set up. This will only take a few minutes."
        color: Theme.fg2
        horizontalAlignment: Text.AlignHCenter
    }
    PageTitle {
        text: "Keep in mind the launcher is still in beta. There's lots of features on the horizon!"
        borderColor: Theme.panelBorder
        Layout.fillWidth: true
    }
    Paragraph {
        text: "Official Zorv Launcher links will be available here."
        color: Theme.fg3
        font.pixelSize: Theme.font0
        horizontalAlignment: Text.AlignHCenter
    }
}
